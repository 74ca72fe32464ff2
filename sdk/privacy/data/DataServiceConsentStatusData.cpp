/*
 * Reads and writes consent statuses as ints in the data service's default local container. Each
 * operation first goes through Validated, which looks the service up afresh and yields null when
 * the service or its container key is missing; the caller then falls back to Unknown, a dropped
 * write, false or an immediate return. Callers should await WaitForInitialization before reading,
 * since the container may still be loading. Writes change the container, and SaveConsentStatuses
 * asks the service to save it.
 */
#include "sdk/privacy/data/DataServiceConsentStatusData.h"

#include <stdexcept>

#include "framework/core/Core.h"
#include "framework/data/IDataService.h"
#include "framework/logging/Log.h"
#include "sdk/privacy/data/ConsentStatusDataUtility.h"

namespace Talvik::Privacy::Data {

using Talvik::Data::IDataService;

DataServiceConsentStatusData::DataServiceConsentStatusData() {
    // Fails at construction, so a wrong configuration shows at once and not as statuses that all
    // read Unknown.
    if (!Core::GetService<IDataService>())
        throw std::runtime_error(
            "DataServiceConsentStatusData requires Data module that is not installed. Either install Data module or "
            "change '$consentStatusDataTypeName' in '$ConsentConfigNode'.");
}

IDataService* DataServiceConsentStatusData::Validated() {
    IDataService* service = Core::GetService<IDataService>();
    if (!service) {
        Log::ErrorFormat("{0} not found. Make sure Data module is installed when using '{1}'.", "IDataService",
                         "DataServiceConsentStatusData");
        return nullptr;
    }
    if (service->DefaultLocalContainerKey().empty()) {
        Log::ErrorFormat("{0} requires '{1}' to be set. Setting/Getting status of consents will not work.",
                         "DataServiceConsentStatusData", "DefaultLocalContainerKey");
        return nullptr;
    }
    return service;
}

engine::Task<> DataServiceConsentStatusData::WaitForInitialization() {
    // Without a container key no container ever loads: waiting would hold every consent request for ever.
    IDataService* service = Validated();
    if (!service) co_return;
    const std::string key = service->DefaultLocalContainerKey();
    // A container that is already loaded needs no wait, and waiting for its event could then last
    // for ever.
    if (service->IsContainerInitialized(key)) co_return;
    // Created on the first wait and kept, so overlapping waits share one source and the first
    // matching event completes them all.
    if (!dataContainerInitializationCompletionSource) {
        dataContainerInitializationCompletionSource.emplace();
    }
    engine::TaskCompletionSource<> done = *dataContainerInitializationCompletionSource;
    // The subscription is a local so that it lives across the co_await. The handler holds its own
    // copies of the source and the key and uses nothing of this object.
    engine::Subscription subscription =
        service->ContainerInitialized().Subscribe([done, key](const std::string& loaded) mutable {
            // Other containers raise the same event; just the default one ends the wait.
            if (loaded == key) done.TrySetResult();
        });
    co_await done.task();
}

ConsentStatus DataServiceConsentStatusData::GetConsentStatus(ConsentType consentType) {
    IDataService* service = Validated();
    if (!service) return ConsentStatus::Unknown;
    // A missing entry gives the default 0 and so Unknown. A stored 2 reads as Denied, while a
    // stray 7 reads as Unknown.
    return ConsentStatusDataUtility::FromStored(service->GetValue<int>(
        service->DefaultLocalContainerKey(), ConsentStatusDataUtility::GetConsentStatusPrefKey(consentType), 0));
}

void DataServiceConsentStatusData::SetConsentStatus(ConsentType consentType, ConsentStatus consentStatus) {
    if (IDataService* service = Validated())
        service->SetValue(service->DefaultLocalContainerKey(),
                          ConsentStatusDataUtility::GetConsentStatusPrefKey(consentType),
                          static_cast<int>(consentStatus));
}

engine::Task<bool> DataServiceConsentStatusData::SaveConsentStatuses() {
    IDataService* service = Validated();
    if (!service) co_return false;
    // Turns the save callback into an awaitable result. The callback holds a copy of the source,
    // so it may run before or after the co_await below is reached.
    engine::TaskCompletionSource<bool> saved;
    service->SaveContainer(service->DefaultLocalContainerKey(), [saved](bool ok) mutable { saved.TrySetResult(ok); });
    co_return co_await saved.task();
}

}  // namespace Talvik::Privacy::Data
