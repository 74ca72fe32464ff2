/*
 * Duplicates a live object tree by running the field writers and readers that documents use, with
 * the cloner serving as both write and read context. Each registered component's fields are
 * written to JSON in memory and read straight back into a new component. Object and template
 * pointers travel through that JSON as a tag plus an index into the cloner's own tables. Object
 * references are queued while the tree is built and resolved in a second pass.
 */
#include "engine/documents/ObjectCloner.h"

#include <charconv>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/documents/ComponentRegistry.h"
#include "engine/documents/DocumentError.h"
#include "engine/documents/TypeDescription.h"

namespace engine {
namespace {
constexpr std::string_view kInside = "copy:";
constexpr std::string_view kOutside = "kept:";
constexpr std::string_view kTemplate = "template:";

// The index behind a tag this cloner wrote, or npos for text it did not write.
std::size_t IndexAfter(std::string_view text, std::string_view tag) {
    if (!text.starts_with(tag)) return std::string_view::npos;
    std::size_t index = 0;
    const char* begin = text.data() + tag.size();
    const char* end = text.data() + text.size();
    auto [rest, error] = std::from_chars(begin, end, index);
    // The whole rest must be a number: "copy:12" gives 12, while "copy:" and "copy:1x" give npos,
    // which then fails the callers' bounds checks.
    return error == std::errc() && rest == end ? index : std::string_view::npos;
}
}  // namespace

ObjectCloner::ObjectCloner(const GameObject& original) : file_("copy of " + original.name()) {
    // The whole tree is numbered before anything is copied, so IdOf can tell inside from outside
    // even for an object whose copy does not exist yet.
    const_cast<GameObject&>(original).ForEachInHierarchy(
        [this](GameObject& object) { inside_.emplace(&object, inside_.size()); });
    copies_.resize(inside_.size());
}

GameObject& ObjectCloner::Clone(const GameObject& original, Vector3 position, Quaternion rotation, GameObject* parent) {
    // Declared first and so closed last: components wake only after ResolveReferences has run.
    Engine::ConstructionScope scope(*Engine::Current());
    ObjectCloner cloner(original);
    GameObject& copy = parent ? GameObject::Create(original.name(), parent)
                              : GameObject::Create(original.name(), original.scene());
    copy.transform().SetPositionAndRotation(position, rotation);
    copy.transform().SetLocalScale(original.transform().localScale());
    cloner.Copy(original, copy);
    // Must follow Copy, since a reference may point to an object later in the tree whose slot in
    // copies_ is empty until then.
    cloner.ResolveReferences();
    return copy;
}

void ObjectCloner::Copy(const GameObject& from, GameObject& to) {
    copies_[inside_.at(&from)] = &to;
    to.SetTag(from.tag());
    to.SetLayer(from.layer());
    to.SetActive(from.activeSelf());
    for (const auto& component : from.components()) {
        const TypeDescription* type = ComponentRegistry::Global().Find(typeid(*component));
        if (!type || !type->isComponent()) continue;
        // Fields equal to a fresh instance's are left out, which relies on the component added
        // below starting from those defaults.
        const DocumentJson fields = type->WriteFields(component.get(), *this);
        Component& made = to.AddComponent(*type);
        // One field at a time, so that a refused value does not keep the fields after it from
        // being copied.
        for (auto field = fields.begin(); field != fields.end(); ++field) CopyField(*type, made, field.key(), field.value());
    }
    CopyChildren(from, to);
}

void ObjectCloner::CopyField(const TypeDescription& type, Component& to, const std::string& name, const DocumentJson& value) {
    // Game code may have set a value no document could hold (past a field's range). The readers
    // store a value before checking its limits, so the copy still carries it; the refusal meant
    // for authors must not stop the copy.
    try {
        // With Range(0, 1000), a live 1500 is stored first and refused second, so it stays in the
        // copy. Unwinding also ends the reader's Step, which resets the pointer for the next
        // field.
        type.ReadFields(&to, DocumentJson{{name, value}}, *this);
    } catch (const DocumentError&) {
    }
}

void ObjectCloner::CopyChildren(const GameObject& from, GameObject& to) {
    for (const auto& child : from.children()) {
        GameObject& copy = GameObject::Create(child->name(), &to);
        const Transform& t = child->transform();
        copy.transform().SetLocalPosition(t.localPosition());
        copy.transform().SetLocalRotation(t.localRotation());
        copy.transform().SetLocalScale(t.localScale());
        // Copy calls back into CopyChildren, so the tree is built depth first, each parent before
        // its children.
        Copy(*child, copy);
    }
}

void ObjectCloner::ResolveReferences() {
    for (auto& reference : references_) {
        GameObject* target = nullptr;
        // An id carries one tag, so at most one of these two lookups succeeds: "copy:3" gives 3
        // here and npos in the next.
        if (std::size_t i = IndexAfter(reference.id, kInside); i < copies_.size()) target = copies_[i].get();
        if (std::size_t i = IndexAfter(reference.id, kOutside); i < outside_.size()) target = outside_[i].get();
        // What the original referred to may have been destroyed since; the copy then refers to nothing.
        if (target) reference.resolve(*target);
    }
}

Assets& ObjectCloner::assets() { return Engine::Current()->assets(); }

const Prefab& ObjectCloner::Template(std::string_view name) {
    const std::size_t i = IndexAfter(name, kTemplate);
    // Also catches npos, the result for text that TemplateName did not write.
    if (i >= templates_.size()) Fail("a template of the copied object", DocumentJson(name));
    return *templates_[i];
}

void ObjectCloner::Refer(std::string id, std::string /*what*/, std::function<bool(GameObject&)> resolve) {
    references_.push_back({std::move(id), std::move(resolve)});
}

DocumentJson ObjectCloner::IdOf(const GameObject* object) {
    if (!object) return nullptr;
    if (auto it = inside_.find(object); it != inside_.end()) return std::string(kInside) + std::to_string(it->second);
    // Repeated references are not merged: one object met twice becomes "kept:0" and "kept:1", both
    // leading to it.
    outside_.emplace_back(const_cast<GameObject*>(object));
    return std::string(kOutside) + std::to_string(outside_.size() - 1);
}

DocumentJson ObjectCloner::TemplateName(const Prefab* prefab) {
    if (!prefab) return nullptr;
    // Only the pointer is kept, so the prefab must stay alive until Template has handed it out.
    templates_.push_back(prefab);
    return std::string(kTemplate) + std::to_string(templates_.size() - 1);
}

}  // namespace engine
