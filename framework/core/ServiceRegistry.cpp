#include "framework/core/ServiceRegistry.h"

#include <algorithm>
#include <utility>

namespace Talvik {

ServiceRegistry& ServiceRegistry::Global() {
    static ServiceRegistry registry;
    return registry;
}

ServiceDescription& ServiceRegistry::Add(ServiceDescription description) {
    for (auto& existing : services_)
        if (existing.slot.type == description.slot.type) return existing = std::move(description);
    return services_.emplace_back(std::move(description));
}

std::vector<const ServiceDescription*> ServiceRegistry::Services() const {
    std::vector<const ServiceDescription*> out;
    for (const auto& service : services_) out.push_back(&service);
    std::sort(out.begin(), out.end(), [](const auto* a, const auto* b) { return a->typeName < b->typeName; });
    return out;
}

const ServiceDescription* ServiceRegistry::Find(std::string_view typeName) const {
    for (const auto& service : services_)
        if (service.typeName == typeName) return &service;
    return nullptr;
}

}  // namespace Talvik
