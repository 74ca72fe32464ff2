/*
 * Sends consent reads and writes to one of two stores, both created in the constructor. Either
 * pointer may stay null, and each method checks the one it needs. Changes flow the other way only
 * for the advertising identifier, whose store event is raised again with its type added; writes to
 * the general store raise nothing here.
 */
#include "sdk/privacy/data/ConsentStatusController.h"

#include <exception>

#include "framework/core/CurrentExceptionText.h"
#include "framework/core/NamedFactories.h"
#include "framework/logging/Log.h"

namespace Talvik::Privacy::Data {
namespace {

// Turns an exception during creation, such as DataServiceConsentStatusData finding no data
// service, into a logged null, so the controller can still be built without a general store.
std::unique_ptr<IConsentStatusData> CreateGeneralStore(const std::string& typeName) {
    try {
        return NamedFactories<IConsentStatusData>::Create(typeName);
    } catch (...) {
        Log::Error(CurrentExceptionText());
        return nullptr;
    }
}

}  // namespace

ConsentStatusController::ConsentStatusController(const std::string& internalConsentStatusDataTypeName) {
    consentStatusData = CreateGeneralStore(internalConsentStatusDataTypeName);
    if (!consentStatusData)
        Log::ErrorFormat("{0} could not create instance of '{1}'. Consent statuses won't be saved. Check '{2}'",
                         "ConsentStatusController", internalConsentStatusDataTypeName, "ConsentConfigNode");

    // The first implementation registered for this platform.
    auto platformStores = NamedFactories<IAdvertisingIdentifierStatusData>::Names();
    if (!platformStores.empty())
        advertisingIdentifierStatusData =
            NamedFactories<IAdvertisingIdentifierStatusData>::Create(platformStores.front());
    if (!advertisingIdentifierStatusData) {
        Log::WarningFormat(
            "{0} could not find implementation of '{1}' for current platform. Status of AdvertisingIdentifier consent "
            "will stay Unknown.",
            "ConsentStatusController", "IAdvertisingIdentifierStatusData");
        return;
    }
    // The handler captures this. The subscription is the last member declared and so the first
    // destroyed, which ends it before the event it raises and the store it listens to are gone.
    advertisingIdentifierChanged_ = advertisingIdentifierStatusData->ConsentStatusChanged().Subscribe(
        [this](ConsentStatus status) { consentStatusChanged_.Raise(ConsentType::AdvertisingIdentifier, status); });
}

// Waits for the stores one after the other; a missing store counts as ready.
engine::Task<> ConsentStatusController::WaitForInitialization() {
    if (consentStatusData) co_await consentStatusData->WaitForInitialization();
    if (advertisingIdentifierStatusData) co_await advertisingIdentifierStatusData->WaitForInitialization();
}

// The comparison is exact, so pass one type at a time: a mask joining AdvertisingIdentifier with
// another type would go to the general store.
ConsentStatus ConsentStatusController::GetConsentStatus(ConsentType consentType) {
    if (consentType == ConsentType::AdvertisingIdentifier)
        return advertisingIdentifierStatusData ? advertisingIdentifierStatusData->GetConsentStatus()
                                               : ConsentStatus::Unknown;
    return consentStatusData ? consentStatusData->GetConsentStatus(consentType) : ConsentStatus::Unknown;
}

void ConsentStatusController::SetConsentStatus(ConsentType consentType, ConsentStatus consentStatus) {
    if (consentType == ConsentType::AdvertisingIdentifier) {
        if (advertisingIdentifierStatusData) advertisingIdentifierStatusData->SetConsentStatus(consentStatus);
    } else if (consentStatusData) {
        consentStatusData->SetConsentStatus(consentType, consentStatus);
    }
}

// Covers the general store only; the advertising-identifier store has no save step in its
// interface.
engine::Task<bool> ConsentStatusController::SaveConsentStatuses() {
    if (!consentStatusData) co_return false;
    co_return co_await consentStatusData->SaveConsentStatuses();
}

}  // namespace Talvik::Privacy::Data
