/*
 * Turns live object trees into a JSON document in two passes. AssignIds first runs the component
 * writers and discards their output, so that IdOf can record the objects that fields point at, and
 * then gives those objects ids. WriteObject afterwards walks the trees again and emits the result,
 * with IdOf now answering from the finished table. collecting_ tells IdOf which pass is running,
 * so AssignIds has to finish before WriteObject starts.
 */
#include "engine/documents/DocumentWriter.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/documents/ComponentRegistry.h"
#include "engine/documents/DocumentLibrary.h"
#include "engine/documents/FieldCodec.h"

namespace engine {

// All roots go to AssignIds together, because a field under one root may refer to an object under
// another and ids must be unique across the scene. The flag beside a root takes the place of its
// own activeSelf(); children keep theirs.
DocumentJson DocumentWriter::WriteScene(const std::vector<std::pair<const GameObject*, bool>>& roots) {
    std::vector<const GameObject*> objects;
    for (const auto& [root, active] : roots) objects.push_back(root);
    AssignIds(objects);
    DocumentJson list = DocumentJson::array();
    for (const auto& [root, active] : roots) list.push_back(WriteObject(*root, active));
    DocumentJson out = DocumentJson::object();
    out["objects"] = std::move(list);
    return out;
}

DocumentJson DocumentWriter::WriteTemplate(const GameObject& root) {
    AssignIds({&root});
    DocumentJson out = DocumentJson::object();
    out["object"] = WriteObject(root, std::nullopt);
    return out;
}

std::string DocumentWriter::Text(const DocumentJson& document) { return document.dump(2) + "\n"; }

void DocumentWriter::AssignIds(const std::vector<const GameObject*>& roots) {
    // First pass: write every field only to learn which objects are referred to.
    collecting_ = true;
    for (const GameObject* root : roots) {
        const_cast<GameObject*>(root)->ForEachInHierarchy([this](GameObject& go) { WriteComponents(go); });
    }
    collecting_ = false;
    // Ids follow the order of the walk, so the first referenced object of a name keeps it plain.
    // Three referenced objects named Crate become "Crate", "Crate 2" and "Crate 3"; one that
    // nothing refers to uses up no name.
    std::set<std::string> taken;
    for (const GameObject* root : roots) {
        const_cast<GameObject*>(root)->ForEachInHierarchy([&](GameObject& go) {
            if (!referenced_.contains(&go)) return;
            const std::string base = go.name().empty() ? "object" : go.name();
            std::string id = base;
            for (int n = 2; taken.contains(id); ++n) id = base + " " + std::to_string(n);
            taken.insert(id);
            ids_[&go] = id;
        });
    }
}

DocumentJson DocumentWriter::IdOf(const GameObject* object) {
    if (!object) return nullptr;
    if (collecting_) {
        referenced_.insert(object);
        return nullptr;
    }
    auto it = ids_.find(object);
    // An object outside the trees given to AssignIds has no entry, so a reference to it is written
    // as null.
    return it == ids_.end() ? DocumentJson() : DocumentJson(it->second);
}

DocumentJson DocumentWriter::TemplateName(const Prefab* prefab) {
    const std::string* name = library_.TemplateName(prefab);
    return name ? DocumentJson(*name) : DocumentJson();
}

DocumentJson DocumentWriter::WriteObject(const GameObject& object, std::optional<bool> active) {
    DocumentJson out = DocumentJson::object();
    out["name"] = object.name();
    if (auto it = ids_.find(&object); it != ids_.end()) out["id"] = it->second;
    if (object.tag() != "Untagged") out["tag"] = object.tag();
    if (object.layer() != 0) out["layer"] = object.layer();
    if (!active.value_or(object.activeSelf())) out["active"] = false;
    const Transform& t = object.transform();
    if (t.localPosition() != Vector3::zero()) out["position"] = FieldCodec<Vector3>::Write(t.localPosition(), *this);
    if (t.localRotation() != Quaternion::identity())
        out["rotation"] = FieldCodec<Quaternion>::Write(t.localRotation(), *this);
    if (t.localScale() != Vector3::one()) out["scale"] = FieldCodec<Vector3>::Write(t.localScale(), *this);
    DocumentJson components = WriteComponents(object);
    if (!components.empty()) out["components"] = std::move(components);
    if (!object.children().empty()) {
        DocumentJson children = DocumentJson::array();
        for (const auto& child : object.children()) children.push_back(WriteObject(*child, std::nullopt));
        out["children"] = std::move(children);
    }
    return out;
}

DocumentJson DocumentWriter::WriteComponents(const GameObject& object) {
    DocumentJson list = DocumentJson::array();
    for (const auto& component : object.components()) {
        const TypeDescription* type = ComponentRegistry::Global().Find(typeid(*component));
        // The collecting pass skips these components too, so what they point at gets no id on
        // their account.
        if (!type) continue;  // made by code, not by a document
        DocumentJson entry = DocumentJson::object();
        entry["component"] = type->name();
        entry.update(type->WriteFields(component.get(), *this));
        list.push_back(std::move(entry));
    }
    return list;
}

}  // namespace engine
