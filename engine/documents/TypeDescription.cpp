/*
 * Carries a registered type's fields between an object, passed as an untyped pointer, and JSON in
 * two forms. The document form leaves out values equal to those of a fresh instance and refuses
 * unknown members on reading. The stored form writes every field and on reading ignores members
 * that are no field. The pointer must be to an object of the described type, as nothing here
 * checks it.
 */
#include "engine/documents/TypeDescription.h"

#include "engine/Component.h"
#include "engine/documents/NameSuggestion.h"
#include "engine/documents/ReadContext.h"
#include "engine/documents/WriteContext.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {
// Fresh instances refer to nothing, so their defaults need no document.
class NoDocument final : public WriteContext {
public:
    DocumentJson IdOf(const GameObject*) override { return nullptr; }
    DocumentJson TemplateName(const Prefab*) override { return nullptr; }
};
}  // namespace

std::unique_ptr<Component> TypeDescription::Create() const { return factory_(); }

const FieldDescription* TypeDescription::FindField(std::string_view name) const {
    auto it = fieldIndex_.find(name);
    return it == fieldIndex_.end() ? nullptr : &fields_[it->second];
}

const MethodDescription* TypeDescription::FindMethod(std::string_view name) const {
    // Searched in order, so the first of two methods with the same name is found.
    for (const auto& method : methods_) {
        if (method.name == name) return &method;
    }
    return nullptr;
}

// Computed on the first call and kept, so a field added later has no default here and WriteFields
// always writes it. A type without makeFresh_ gets an empty object, with the same effect for all
// its fields.
const DocumentJson& TypeDescription::Defaults() const {
    if (!defaults_) {
        DocumentJson out = DocumentJson::object();
        if (makeFresh_) {
            auto fresh = makeFresh_();
            NoDocument none;
            for (const auto& field : fields_) out[field.name] = field.write(fresh.get(), none);
        }
        // Set only once every field is written: if one throws, the next call starts again.
        defaults_ = std::move(out);
    }
    return *defaults_;
}

void TypeDescription::ReadFields(void* owner, const DocumentValue& members, ReadContext& context,
                                 std::string_view skip) const {
    if (!members.is_object()) context.Fail("a " + name_ + " {\"field\": value}", members);
    for (const auto& [key, value] : members.members()) {
        if (!skip.empty() && key == skip) continue;
        // Entered before the look-up, so an unknown name is reported at its own pointer too.
        ReadContext::Step step(context, key);
        const FieldDescription* field = FindField(key);
        if (!field) context.Fail("a field of " + name_ + Suggestion(key), DocumentJson(key));
        field->read(owner, value, context);
    }
}

std::string TypeDescription::Suggestion(std::string_view misspelt) const {
    std::vector<std::string> names;
    names.reserve(fields_.size());
    for (const auto& field : fields_) names.push_back(field.name);
    return NameSuggestion::For(misspelt, names);
}

DocumentJson TypeDescription::WriteFields(const void* owner, WriteContext& context) const {
    const DocumentJson& defaults = Defaults();
    DocumentJson out = DocumentJson::object();
    for (const auto& field : fields_) {
        DocumentJson value = field.write(owner, context);
        auto fresh = defaults.find(field.name);
        // With a default of 3, a value of 3 is left out and 5 is written.
        if (fresh == defaults.end() || *fresh != value) out[field.name] = std::move(value);
    }
    return out;
}

DocumentJson TypeDescription::StoreFields(const void* owner) const {
    DocumentJson out = DocumentJson::object();
    for (const auto& field : fields_) {
        // Thrown whatever the field's value, so one such field keeps the whole record from being
        // stored.
        if (!field.store) throw std::logic_error("no stored form: " + name_ + "." + field.name + " cannot be saved");
        out[field.name] = field.store(owner);
    }
    return out;
}

void TypeDescription::RestoreFields(void* owner, const DocumentValue& members) const {
    if (!members.is_object()) {
        throw DocumentJson::type_error::create(302, std::string("a record must be an object, not ") + members.type_name(),
                                               static_cast<const DocumentJson*>(nullptr));
    }
    for (const auto& field : fields_) {
        // A field without a stored form is refused only when the input gives it a value. If a
        // later field throws, the earlier ones keep what was restored.
        const std::optional<DocumentValue> value = members.Find(field.name);
        if (!value || value->is_null()) continue;
        if (!field.restore) throw std::logic_error("no stored form: " + name_ + "." + field.name + " cannot be read");
        field.restore(owner, *value);
    }
}

}  // namespace engine
