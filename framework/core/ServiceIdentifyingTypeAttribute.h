#pragma once

namespace Talvik {

/// Declared as `using ServiceIdentifyingType = ServiceIdentifyingTypeAttribute<IConsentService>;`:
/// the interface under which the service is registered and found by `Core::GetService<T>()`.
/// Without it, the service's own class is its slot.
template <class Interface>
struct ServiceIdentifyingTypeAttribute {
    using Type = Interface;
};

}  // namespace Talvik
