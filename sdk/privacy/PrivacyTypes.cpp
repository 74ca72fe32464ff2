/*
 * Fills the by-name registries from which consent views and status stores are created.
 * RegisterBuiltIns has to run before a ConsentStatusController is built, because that constructor
 * looks up both of its stores there.
 */
#include "sdk/privacy/PrivacyTypes.h"

#include "framework/core/NamedFactories.h"
#include "sdk/privacy/AdvertisingIdentifierConsentView.h"
#include "sdk/privacy/PlatformAdvertisingIdentifierStatusData.h"
#include "sdk/privacy/PrivacyPolicyView.h"
#include "sdk/privacy/data/DataServiceConsentStatusData.h"
#include "sdk/privacy/data/PreferenceStoreConsentStatusData.h"

namespace Talvik::Privacy {
namespace {

// Base selects the registry and T the class to create. Checking the name first makes a repeated
// call change nothing.
template <class Base, class T>
void RegisterOnce(const char* name) {
    if (!NamedFactories<Base>::Contains(name)) NamedFactories<Base>::template Register<T>(name);
}

}  // namespace

void PrivacyTypes::RegisterBuiltIns() {
    RegisterOnce<IConsentView, PrivacyPolicyView>(kPrivacyPolicyView);
    RegisterOnce<IConsentView, AdvertisingIdentifierConsentView>(kAdvertisingIdentifierConsentView);
    RegisterOnce<Data::IConsentStatusData, Data::PreferenceStoreConsentStatusData>(kPreferenceStoreConsentStatusData);
    RegisterOnce<Data::IConsentStatusData, Data::DataServiceConsentStatusData>(kDataServiceConsentStatusData);
    // ConsentStatusController takes this kind of store from the front of the registry's names, not
    // by a configured name.
    RegisterOnce<Data::IAdvertisingIdentifierStatusData, PlatformAdvertisingIdentifierStatusData>(
        kPlatformAdvertisingIdentifierStatusData);
}

}  // namespace Talvik::Privacy
