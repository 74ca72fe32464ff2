#pragma once

#include "framework/core/ServiceRef.h"

namespace Talvik {

/// Declared as `using RequiredServices = RequiredServicesAttribute<IAssetsService>;`:
/// services this one cannot work without. A missing one fails the core's initialisation.
template <class... Services>
struct RequiredServicesAttribute {
    static std::vector<ServiceRef> RequiredServicesTypeNames() { return ServiceRef::ListOf<Services...>(); }
};

}  // namespace Talvik
