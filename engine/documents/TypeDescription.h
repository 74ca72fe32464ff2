#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/documents/DocumentJson.h"
#include "engine/documents/DocumentValue.h"

namespace engine {

class Component;
class GameObject;
class Object;
class ReadContext;
class WriteContext;

/// The values a field's document value must keep to; numbers of lists and maps are checked per
/// element. Unset means unbounded.
struct FieldLimits {
    std::optional<double> min;
    std::optional<double> max;
    std::optional<std::size_t> maxItems;  ///< items of a list or map, characters of a text
};

/// One scene-set field: its document name and how its value is read and written. `owner` is the
/// Component (for component types) or the record object (for record types).
struct FieldDescription {
    std::string name;
    std::function<void(void* owner, const DocumentValue& value, ReadContext& context)> read;
    std::function<DocumentJson(const void* owner, WriteContext& context)> write;
    std::shared_ptr<FieldLimits> limits;
    bool numeric = false;  ///< numbers, or lists and maps of numbers: what a range may bound
    /// The field as a saved game keeps it (see StoredForm); set for the fields of records whose
    /// type has a stored form, empty otherwise.
    std::function<DocumentJson(const void* owner)> store;
    std::function<void(void* owner, const DocumentValue& value)> restore;
};

/// A method that bound actions in documents may call, with at most one constant argument.
struct MethodDescription {
    std::string name;
    bool takesArgument = false;
    /// Reads the constant argument (null when the method takes none) and returns the call on a
    /// target found by `TypeDescription::FindOn`.
    std::function<std::function<void(Object& target)>(const DocumentJson* argument, ReadContext& context)> bind;
};

/// A registered component or record type: its name, fields, callable methods and, for
/// components, factory, execution order and per-frame hooks.
class TypeDescription {
public:
    enum class Kind { Component, Record, GameObject };

    TypeDescription(std::string name, std::type_index type, Kind kind) : name_(std::move(name)), type_(type), kind_(kind) {}

    const std::string& name() const { return name_; }
    std::type_index type() const { return type_; }
    Kind kind() const { return kind_; }
    bool isComponent() const { return kind_ == Kind::Component; }

    /// Fields, those of registered bases first, each in registration order.
    const std::vector<FieldDescription>& fields() const { return fields_; }
    const FieldDescription* FindField(std::string_view name) const;
    const MethodDescription* FindMethod(std::string_view name) const;
    /// Lower runs its Awake, OnEnable, Start and per-frame hooks earlier within each phase.
    int executionOrder() const { return order_.value_or(0); }
    /// The per-frame hooks the type overrides (see `ComponentHooks`).
    unsigned hooks() const { return hooks_; }
    /// The type's index in the HookTable: how the engine calls those hooks.
    std::uint16_t hookCalls() const { return hookCalls_; }

    /// A fresh component, not attached to any object.
    std::unique_ptr<Component> Create() const;
    /// What a bound call of this type reaches on `object`: its first component of the type, or
    /// the object itself for `engine::GameObject`; null when there is none.
    Object* FindOn(GameObject& object) const { return find_(object); }
    /// Rules that span fields or objects, run on a component once its whole document is built and
    /// its references resolved, before anything wakes. They refuse the document through
    /// `context.Fail`, the pointer standing at the component.
    const std::vector<std::function<void(const Component&, ReadContext&)>>& checks() const { return checks_; }

    /// The written form of every field of a fresh instance; a writer leaves out what equals it.
    const DocumentJson& Defaults() const;

    /// Reads the members of a JSON object into the fields of `owner`; members left out keep
    /// their value. A member that is not a field fails the load, except the one named `skip`.
    void ReadFields(void* owner, const DocumentValue& members, ReadContext& context, std::string_view skip = {}) const;
    /// The fields of `owner` that differ from a fresh instance, in registration order.
    DocumentJson WriteFields(const void* owner, WriteContext& context) const;

    /// Every field of the record `owner` in registration order, as a saved game keeps it. Throws
    /// std::logic_error when a field has no stored form.
    DocumentJson StoreFields(const void* owner) const;
    /// Reads a saved record into `owner`: members missing or null keep their value, members that
    /// are no field are ignored. Throws DocumentJson::exception for a value that is no such record.
    void RestoreFields(void* owner, const DocumentValue& members) const;

private:
    friend class ComponentRegistry;
    /// ` (is "name" meant?)` for a member a letter or two away from a field, else empty.
    std::string Suggestion(std::string_view misspelt) const;
    template <class Self, class T>
    friend class TypeRegistration;
    template <class T>
    friend class ComponentRegistration;
    template <class T>
    friend class RecordRegistration;

    std::string name_;
    std::type_index type_;
    Kind kind_;
    // Own and inherited, merged when the registry is sealed.
    std::vector<FieldDescription> fields_;
    std::vector<MethodDescription> methods_;
    std::vector<std::function<void(const Component&, ReadContext&)>> checks_;
    std::map<std::string, std::size_t, std::less<>> fieldIndex_;
    mutable std::optional<DocumentJson> defaults_;
    // As registered; bases are merged in when the registry is sealed.
    std::vector<FieldDescription> ownFields_;
    std::vector<MethodDescription> ownMethods_;
    std::vector<std::function<void(const Component&, ReadContext&)>> ownChecks_;
    std::optional<std::type_index> base_;
    std::optional<int> order_;  // inherited from the base when not set
    unsigned hooks_ = 0;
    std::uint16_t hookCalls_ = 0;
    std::function<std::unique_ptr<Component>()> factory_;
    std::function<Object*(GameObject&)> find_;
    std::function<std::shared_ptr<void>()> makeFresh_;  // a default instance, as the owner its fields take
};

}  // namespace engine
