#pragma once

#include "framework/core/ServiceRef.h"

namespace Talvik {

/// Declared as `using InitializeAfterServices = InitializeAfterServicesAttribute<IConsentService>;`:
/// installed services among these finish initialising before this one starts.
template <class... Services>
struct InitializeAfterServicesAttribute {
    static std::vector<ServiceRef> ServicesTypeNames() { return ServiceRef::ListOf<Services...>(); }
};

}  // namespace Talvik
