#pragma once

#include <string>
#include <typeindex>
#include <vector>

#include "framework/core/ServiceTypeName.h"

namespace Talvik {

/// A service named in a declaration: its slot type and its full name.
struct ServiceRef {
    std::type_index type;
    std::string name;

    template <class... Services>
    static std::vector<ServiceRef> ListOf() {
        return {ServiceRef{typeid(Services), ServiceTypeName<Services>()}...};
    }
};

}  // namespace Talvik
