#pragma once

namespace Talvik::Initialization {

/// The type under which the core registers a service: the service's nested
/// `ServiceIdentifyingType` when it declares one (usually its interface), else the service itself.
/// Specialise it to mark a service that cannot carry the declaration.
template <class Service>
struct ServiceIdentifyingTypeAttribute {
    using Type = Service;
};

template <class Service>
    requires requires { typename Service::ServiceIdentifyingType; }
struct ServiceIdentifyingTypeAttribute<Service> {
    using Type = typename Service::ServiceIdentifyingType;
};

template <class Service>
using ServiceIdentifyingType = typename ServiceIdentifyingTypeAttribute<Service>::Type;

}  // namespace Talvik::Initialization
