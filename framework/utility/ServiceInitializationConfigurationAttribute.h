#pragma once

#include <concepts>

namespace Talvik::Initialization {

/// Whether a failed initialisation of this service fails the whole framework start: the service's
/// `static constexpr bool FailCoreInitializationOnServiceInitializationFail` when it declares one,
/// else false. Specialise it to mark a service that cannot carry the declaration.
template <class Service>
struct ServiceInitializationConfigurationAttribute {
    static constexpr bool FailCoreInitializationOnServiceInitializationFail = false;
};

template <class Service>
    requires requires {
        { Service::FailCoreInitializationOnServiceInitializationFail } -> std::convertible_to<bool>;
    }
struct ServiceInitializationConfigurationAttribute<Service> {
    static constexpr bool FailCoreInitializationOnServiceInitializationFail =
        Service::FailCoreInitializationOnServiceInitializationFail;
};

template <class Service>
inline constexpr bool FailsCoreInitializationOnFailure =
    ServiceInitializationConfigurationAttribute<Service>::FailCoreInitializationOnServiceInitializationFail;

}  // namespace Talvik::Initialization
