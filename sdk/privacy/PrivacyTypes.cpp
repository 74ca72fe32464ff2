#include "sdk/privacy/PrivacyTypes.h"

#include "framework/core/NamedFactories.h"
#include "sdk/privacy/AdvertisingIdentifierConsentView.h"
#include "sdk/privacy/PlatformAdvertisingIdentifierStatusData.h"
#include "sdk/privacy/PrivacyPolicyView.h"
#include "sdk/privacy/data/DataServiceConsentStatusData.h"
#include "sdk/privacy/data/PreferenceStoreConsentStatusData.h"

namespace Talvik::Privacy {
namespace {

template <class Base, class T>
void RegisterOnce() {
    if (!NamedFactories<Base>::Contains(ServiceTypeName<T>())) NamedFactories<Base>::template Register<T>();
}

}  // namespace

void PrivacyTypes::RegisterBuiltIns() {
    RegisterOnce<IConsentView, PrivacyPolicyView>();
    RegisterOnce<IConsentView, AdvertisingIdentifierConsentView>();
    RegisterOnce<Data::IConsentStatusData, Data::PreferenceStoreConsentStatusData>();
    RegisterOnce<Data::IConsentStatusData, Data::DataServiceConsentStatusData>();
    RegisterOnce<Data::IAdvertisingIdentifierStatusData, PlatformAdvertisingIdentifierStatusData>();
}

}  // namespace Talvik::Privacy
