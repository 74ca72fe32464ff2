#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/documents/EnumDescription.h"
#include "engine/documents/TypeDescription.h"

namespace engine {

/// Every component, record and enumeration type that documents, the developer overlay and tests
/// may name. Types register themselves in one block beside the class (see
/// `RegisterComponent`, `RegisterRecord`, `RegisterEnum`), during static initialisation or on
/// the main thread; lookups are for the main thread.
///
/// Besides the registered types it knows `engine::GameObject`, whose `SetActive(bool)` bound
/// actions may call.
class ComponentRegistry {
public:
    /// The process-wide registry.
    static ComponentRegistry& Global();

    ComponentRegistry();
    ~ComponentRegistry();
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    /// By document name, e.g. "outpost::MissionController"; null when not registered.
    const TypeDescription* Find(std::string_view name) const;
    const TypeDescription* Find(std::type_index type) const;
    const EnumDescription* FindEnum(std::type_index type) const;
    /// The execution order of a component type; 0 when it is not registered.
    int ExecutionOrder(std::type_index type) const;
    /// Registered component types, by name.
    std::vector<const TypeDescription*> ComponentTypes() const;
    /// ` (is "name" meant?)` for a component type a letter or two away from `misspelt`, else empty.
    std::string SuggestComponent(std::string_view misspelt) const;

    /// Adds a type; the builders call it. A type registered twice, or two types under one name,
    /// is a programmer error: std::logic_error naming them (at start-up, the program ends on it).
    TypeDescription& Add(std::string name, std::type_index type, TypeDescription::Kind kind);
    EnumDescription& AddEnum(std::string name, std::type_index type);

private:
    /// Merges each type's registered bases into it; runs before a lookup after a registration.
    void Seal() const;

    std::unordered_map<std::type_index, std::unique_ptr<TypeDescription>> types_;
    std::map<std::string, TypeDescription*, std::less<>> byName_;
    std::unordered_map<std::type_index, std::unique_ptr<EnumDescription>> enums_;
    mutable bool sealed_ = false;
};

}  // namespace engine
