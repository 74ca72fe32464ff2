#pragma once

#include <deque>
#include <string_view>
#include <vector>

#include "framework/core/ServiceDescription.h"

namespace Talvik {

/// Every service type the program registered beside its class (see `ServiceRegistration`), from
/// which `Core` installs the services at load. Filled during static initialisation, so it is
/// made on first use; main thread only afterwards.
class ServiceRegistry {
public:
    static ServiceRegistry& Global();

    /// Adds a service type; registering the same slot again replaces the earlier description.
    /// The reference stays valid for the program's life.
    ServiceDescription& Add(ServiceDescription description);
    /// The registered services, ordered by implementation name: the same on every link order.
    std::vector<const ServiceDescription*> Services() const;
    /// The registered description of the implementation with this full name, or null.
    const ServiceDescription* Find(std::string_view typeName) const;

private:
    std::deque<ServiceDescription> services_;  // a deque keeps references across additions
};

}  // namespace Talvik
