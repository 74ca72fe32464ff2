/*
 * Keeps the table of described types, reached by C++ type or by document name, and flattens
 * inheritance in it on demand. Add stores a description and marks the table unsealed; the next
 * Find or ComponentTypes call goes through Seal, which rebuilds the merged fields, methods and
 * checks of the types from their bases and their own lists. Enumerations live in a table of their
 * own and take no part in the merge.
 */
#include "engine/documents/ComponentRegistry.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "engine/Debug.h"

#include "engine/GameObject.h"
#include "engine/documents/FieldCodec.h"
#include "engine/documents/NameSuggestion.h"

namespace engine {

// Built on the first call, so a static initialiser in another source file can register a type
// before this file's own statics exist.
ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

ComponentRegistry::ComponentRegistry() {
    // Bound actions reach the object itself too, most often to reveal or hide it.
    TypeDescription& object = Add("engine::GameObject", typeid(GameObject), TypeDescription::Kind::GameObject);
    object.find_ = [](GameObject& go) -> Object* { return &go; };
    // The argument is read once, when the action is bound, and captured as a plain bool; the call
    // itself needs no document. The cast relies on the target being a GameObject.
    object.ownMethods_.push_back(MethodDescription{
        "SetActive", true, [](const DocumentJson* argument, ReadContext& context) {
            bool active = false;
            FieldCodec<bool>::Read(*argument, active, context);
            return std::function<void(Object&)>(
                [active](Object& target) { static_cast<GameObject&>(target).SetActive(active); });
        }});
}

ComponentRegistry::~ComponentRegistry() = default;

TypeDescription& ComponentRegistry::Add(std::string name, std::type_index type, TypeDescription::Kind kind) {
    // Either would leave one of the two registrations silently unused.
    if (auto old = types_.find(type); old != types_.end()) {
        throw std::logic_error(Debug::TypeName(type) + " is registered twice: as '" + old->second->name() +
                               "' and as '" + name + "'");
    }
    if (auto taken = byName_.find(name); taken != byName_.end()) {
        throw std::logic_error("'" + name + "' names two registered types: " +
                               Debug::TypeName(taken->second->type()) + " and " + Debug::TypeName(type));
    }
    // Held by pointer, so the reference returned here and the one in byName_ stay valid when
    // types_ rehashes.
    auto description = std::make_unique<TypeDescription>(std::move(name), type, kind);
    TypeDescription& ref = *description;
    types_[type] = std::move(description);
    byName_[ref.name()] = &ref;
    // The caller goes on filling the description through the returned reference, so a block must
    // be finished before the next lookup seals the table.
    sealed_ = false;
    return ref;
}

EnumDescription& ComponentRegistry::AddEnum(std::string name, std::type_index type) {
    auto& slot = enums_[type];
    slot = std::make_unique<EnumDescription>(std::move(name));
    return *slot;
}

void ComponentRegistry::Seal() const {
    if (sealed_) return;
    sealed_ = true;
    // Bases may register after the types built on them (static initialisation has no order).
    auto merge = [this](auto& self, TypeDescription& type, int depth) -> void {
        assert(depth < 64 && "a registered base cycle");
        // The merged lists start empty because a type can be merged several times: once for itself
        // and again for a type built on it.
        type.fields_.clear();
        type.methods_.clear();
        type.checks_.clear();
        if (type.base_) {
            auto it = types_.find(*type.base_);
            assert(it != types_.end() && "a registered base must be registered itself");
            TypeDescription& base = *it->second;
            self(self, base, depth + 1);
            type.fields_ = base.fields_;
            type.methods_ = base.methods_;
            type.checks_ = base.checks_;
            if (!type.order_) type.order_ = base.order_;
        }
        for (const auto& field : type.ownFields_) {
            // An own field replaces the inherited one of the same name and moves to the end: base
            // fields a, b with own fields a, c give b, a, c.
            std::erase_if(type.fields_, [&field](const FieldDescription& f) { return f.name == field.name; });
            type.fields_.push_back(field);
        }
        for (const auto& method : type.ownMethods_) {
            std::erase_if(type.methods_, [&method](const MethodDescription& m) { return m.name == method.name; });
            type.methods_.push_back(method);
        }
        // Checks have no names to match, so they add up, the base's first.
        type.checks_.insert(type.checks_.end(), type.ownChecks_.begin(), type.ownChecks_.end());
        type.fieldIndex_.clear();
        // Positions are indexed after the last erase, which would shift them.
        for (std::size_t i = 0; i < type.fields_.size(); ++i) type.fieldIndex_[type.fields_[i].name] = i;
        type.defaults_.reset();
    };
    for (const auto& [index, type] : types_) merge(merge, *type, 0);
}

const TypeDescription* ComponentRegistry::Find(std::string_view name) const {
    Seal();
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeDescription* ComponentRegistry::Find(std::type_index type) const {
    Seal();
    auto it = types_.find(type);
    return it == types_.end() ? nullptr : it->second.get();
}

const EnumDescription* ComponentRegistry::FindEnum(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : it->second.get();
}

int ComponentRegistry::ExecutionOrder(std::type_index type) const {
    const TypeDescription* description = Find(type);
    return description ? description->executionOrder() : 0;
}

std::string ComponentRegistry::SuggestComponent(std::string_view misspelt) const {
    std::vector<std::string> names;
    for (const TypeDescription* type : ComponentTypes()) names.push_back(type->name());
    return NameSuggestion::For(misspelt, names);
}

std::vector<const TypeDescription*> ComponentRegistry::ComponentTypes() const {
    Seal();
    std::vector<const TypeDescription*> out;
    // byName_ is an ordered map, which gives the result its order by name.
    for (const auto& [name, type] : byName_) {
        if (type->isComponent()) out.push_back(type);
    }
    return out;
}

}  // namespace engine
