#include "engine/documents/TypeDescription.h"

#include "engine/Component.h"
#include "engine/documents/ReadContext.h"
#include "engine/documents/WriteContext.h"

namespace engine {
namespace {
// Fresh instances refer to nothing, so their defaults need no document.
class NoDocument final : public WriteContext {
public:
    DocumentJson IdOf(const GameObject*) override { return nullptr; }
    DocumentJson TemplateName(const Prefab*) override { return nullptr; }
};
}  // namespace

const FieldDescription* TypeDescription::FindField(std::string_view name) const {
    auto it = fieldIndex_.find(name);
    return it == fieldIndex_.end() ? nullptr : &fields_[it->second];
}

const MethodDescription* TypeDescription::FindMethod(std::string_view name) const {
    for (const auto& method : methods_) {
        if (method.name == name) return &method;
    }
    return nullptr;
}

const DocumentJson& TypeDescription::Defaults() const {
    if (!defaults_) {
        DocumentJson out = DocumentJson::object();
        if (makeFresh_) {
            auto fresh = makeFresh_();
            NoDocument none;
            for (const auto& field : fields_) out[field.name] = field.write(fresh.get(), none);
        }
        defaults_ = std::move(out);
    }
    return *defaults_;
}

void TypeDescription::ReadFields(void* owner, const DocumentJson& members, ReadContext& context,
                                 std::string_view skip) const {
    if (!members.is_object()) context.Fail("a " + name_ + " {\"field\": value}", members);
    for (auto it = members.begin(); it != members.end(); ++it) {
        if (!skip.empty() && it.key() == skip) continue;
        ReadContext::Step step(context, it.key());
        const FieldDescription* field = FindField(it.key());
        if (!field) context.Fail("a field of " + name_, DocumentJson(it.key()));
        field->read(owner, it.value(), context);
    }
}

DocumentJson TypeDescription::WriteFields(const void* owner, WriteContext& context) const {
    const DocumentJson& defaults = Defaults();
    DocumentJson out = DocumentJson::object();
    for (const auto& field : fields_) {
        DocumentJson value = field.write(owner, context);
        auto fresh = defaults.find(field.name);
        if (fresh == defaults.end() || *fresh != value) out[field.name] = std::move(value);
    }
    return out;
}

}  // namespace engine
