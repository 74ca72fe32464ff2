#include "engine/documents/DocumentBuilder.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/documents/ComponentRegistry.h"
#include "engine/documents/DocumentError.h"
#include "engine/documents/DocumentLibrary.h"
#include "engine/documents/DocumentLimits.h"
#include "engine/documents/FieldCodec.h"

namespace engine {
namespace {
constexpr std::array<std::string_view, 10> kObjectMembers{"name",     "id",    "tag",        "layer",   "active",
                                                          "position", "rotation", "scale", "components", "children"};

template <class T>
T ReadValue(const DocumentJson& json, const char* member, ReadContext& context) {
    ReadContext::Step step(context, member);
    T value{};
    FieldCodec<T>::Read(json.at(member), value, context);
    return value;
}

/// The object at `path` ("Zone/Indicator") below `root`, by the names of the children.
GameObject* FindByPath(GameObject& root, std::string_view path) {
    GameObject* at = &root;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        GameObject* next = nullptr;
        for (const auto& child : at->children()) {
            if (child->name() == name) {
                next = child.get();
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at;
}

std::string TooDeep() {
    return "expected objects nested at most " + std::to_string(DocumentLimits::kMaxObjectDepth) +
           " levels deep (template instances included), got deeper";
}
}  // namespace

DocumentBuilder::DocumentBuilder(DocumentLibrary& library, std::string file) : library_(library), file_(std::move(file)) {}

Assets& DocumentBuilder::assets() { return Engine::Current()->assets(); }

const Prefab& DocumentBuilder::Template(std::string_view name) { return library_.Template(name, *this); }

void DocumentBuilder::Refer(std::string id, std::string what, std::function<bool(GameObject&)> resolve) {
    references_.push_back({std::move(id), std::move(what), pointer(), std::move(resolve)});
}

void DocumentBuilder::ResolveReferences() {
    auto references = std::move(references_);
    references_.clear();
    for (auto& r : references) {
        auto it = ids_.find(r.id);
        if (it == ids_.end() || !it->second)
            throw DocumentError(file_, r.pointer, "expected the id of an object in this document, got \"" + r.id + "\"");
        if (!r.resolve(*it->second))
            throw DocumentError(file_, r.pointer, "expected " + r.what + ", got \"" + r.id + "\"");
    }
    auto checked = std::move(checked_);
    checked_.clear();
    for (auto& c : checked) {
        Component* component = c.component.get();
        if (!component) continue;
        DocumentBuilder at(library_, file_);
        at.Jump(c.pointer);
        for (const auto& check : c.type->checks()) check(*component, at);
    }
}

GameObject& DocumentBuilder::BuildRoot(const DocumentJson& json, Scene& scene, bool& active) {
    return Build(json, [&](const std::string& name) -> GameObject& {
        GameObject& root = GameObject::Create(name, scene);
        // Held inactive until the whole scene is built, so nothing wakes half configured.
        root.SetActive(false);
        return root;
    }, &active);
}

GameObject& DocumentBuilder::BuildChild(const DocumentJson& json, GameObject& parent) {
    return Build(json, [&](const std::string& name) -> GameObject& { return GameObject::Create(name, &parent); }, nullptr);
}

template <class Make>
GameObject& DocumentBuilder::Build(const DocumentJson& json, Make&& make, bool* active) {
    if (!json.is_object()) Fail("an object {\"name\", \"components\", \"children\", ...}", json);
    if (!json.contains("template")) {
        GameObject& object = make(json.contains("name") ? ReadValue<std::string>(json, "name", *this) : "GameObject");
        Fill(object, json);
        if (active) *active = json.value("active", true);
        return object;
    }
    CheckMembers(json, true);
    const std::string templateName = ReadValue<std::string>(json, "template", *this);
    const Prefab& prefab = InstanceTemplate(templateName);
    GameObject& object = make(prefab.name);
    if (active) *active = library_.TemplateRootActive(prefab);
    FillInstance(object, prefab, templateName, json, object.parent() != nullptr);
    if (active && json.contains("active")) *active = json.at("active").get<bool>();
    return object;
}

const Prefab& DocumentBuilder::InstanceTemplate(const std::string& name) {
    Step step(*this, "template");
    const Prefab& prefab = library_.TemplateForInstance(name, *this);
    // The instance's tree hangs from this level: its root takes this one.
    const std::size_t reach = depth_ - 1 + library_.TemplateHeight(prefab);
    if (reach > DocumentLimits::kMaxObjectDepth) Fail(TooDeep());
    height_ = std::max(height_, reach);
    return prefab;
}

void DocumentBuilder::FillInstance(GameObject& object, const Prefab& prefab, const std::string& templateName,
                                   const DocumentJson& json, bool setActive) {
    prefab.build(object);
    ApplyProperties(object, json, setActive);
    NoteId(object, json);
    if (json.contains("overrides")) {
        Step step(*this, "overrides");
        ApplyOverrides(object, json.at("overrides"), templateName);
    }
    AddComponents(object, json);
    AddChildren(object, json);
}

void DocumentBuilder::CheckMembers(const DocumentJson& json, bool isInstance) {
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        bool known = std::ranges::find(kObjectMembers, key) != kObjectMembers.end() ||
                     (isInstance && (key == "template" || key == "overrides"));
        if (known) continue;
        Step step(*this, key);
        Fail(isInstance ? "a member of a template instance (template, overrides, name, id, tag, layer, active, "
                          "position, rotation, scale, components, children)"
                        : "a member of an object (name, id, tag, layer, active, position, rotation, scale, "
                          "components, children, template)",
             DocumentJson(key));
    }
}

void DocumentBuilder::Fill(GameObject& object, const DocumentJson& json) {
    if (!json.is_object()) Fail("an object {\"name\", \"components\", \"children\", ...}", json);
    const bool setActive = object.parent() != nullptr || object.activeSelf();
    if (json.contains("template")) {
        // A template based on another is that one's instance, with its changes.
        CheckMembers(json, true);
        const std::string templateName = ReadValue<std::string>(json, "template", *this);
        FillInstance(object, InstanceTemplate(templateName), templateName, json, setActive);
        return;
    }
    CheckMembers(json, false);
    height_ = std::max(height_, depth_);
    ApplyProperties(object, json, setActive);
    NoteId(object, json);
    AddComponents(object, json);
    AddChildren(object, json);
}

void DocumentBuilder::NoteId(GameObject& object, const DocumentJson& json) {
    if (!json.contains("id")) return;
    Step step(*this, "id");
    const DocumentJson& id = json.at("id");
    if (!id.is_string() || id.get_ref<const std::string&>().empty()) Fail("a text id", id);
    if (!ids_.emplace(id.get<std::string>(), Handle<GameObject>(object)).second)
        Fail("an id not used before in this document", id);
}

void DocumentBuilder::ApplyProperties(GameObject& object, const DocumentJson& json, bool setActive) {
    if (json.contains("name")) object.SetName(ReadValue<std::string>(json, "name", *this));
    if (json.contains("tag")) object.SetTag(ReadValue<std::string>(json, "tag", *this));
    if (json.contains("layer")) {
        int layer = ReadValue<int>(json, "layer", *this);
        if (layer < 0 || layer > 31) {
            Step step(*this, "layer");
            Fail("a layer from 0 to 31", json.at("layer"));
        }
        object.SetLayer(layer);
    }
    Transform& t = object.transform();
    if (json.contains("position")) t.SetLocalPosition(ReadValue<Vector3>(json, "position", *this));
    if (json.contains("rotation")) t.SetLocalRotation(ReadValue<Quaternion>(json, "rotation", *this));
    if (json.contains("scale")) t.SetLocalScale(ReadValue<Vector3>(json, "scale", *this));
    if (json.contains("active")) {
        bool active = ReadValue<bool>(json, "active", *this);
        // A held root is switched on by whoever holds it; switching off is always safe.
        if (setActive || !active) object.SetActive(active);
    }
}

void DocumentBuilder::AddComponents(GameObject& object, const DocumentJson& json) {
    if (!json.contains("components")) return;
    Step step(*this, "components");
    const DocumentJson& list = json.at("components");
    if (!list.is_array()) Fail("a list of components", list);
    for (std::size_t i = 0; i < list.size(); ++i) {
        Step at(*this, i);
        const DocumentJson& entry = list[i];
        if (!entry.is_object() || !entry.contains("component"))
            Fail("a component {\"component\": type, \"field\": value, ...}", entry);
        const TypeDescription* type = nullptr;
        {
            Step name(*this, "component");
            const DocumentJson& typeName = entry.at("component");
            std::string hint;
            if (typeName.is_string()) {
                const auto& text = typeName.get_ref<const std::string&>();
                type = ComponentRegistry::Global().Find(text);
                if (!type || !type->isComponent()) hint = ComponentRegistry::Global().SuggestComponent(text);
            }
            if (!type || !type->isComponent()) Fail("a registered component type" + hint, typeName);
        }
        Component& component = object.AddComponent(*type);
        type->ReadFields(&component, entry, *this, "component");
        if (!type->checks().empty()) checked_.push_back({&component, type, pointer()});
    }
}

void DocumentBuilder::AddChildren(GameObject& object, const DocumentJson& json) {
    if (!json.contains("children")) return;
    Step step(*this, "children");
    const DocumentJson& list = json.at("children");
    if (!list.is_array()) Fail("a list of objects", list);
    if (list.empty()) return;
    if (depth_ >= DocumentLimits::kMaxObjectDepth) Fail(TooDeep());
    ++depth_;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Step at(*this, i);
        BuildChild(list[i], object);
    }
    --depth_;
}

void DocumentBuilder::ApplyOverrides(GameObject& instance, const DocumentJson& overrides, const std::string& templateName) {
    if (!overrides.is_object()) Fail("overrides {\"path/of/object\": {...}}", overrides);
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        Step step(*this, it.key());
        GameObject* target = FindByPath(instance, it.key());
        if (!target) Fail("the path of an object in template " + templateName, DocumentJson(it.key()));
        const DocumentJson& change = it.value();
        if (!change.is_object()) Fail("the changes of an object {\"position\": ..., \"components\": {...}}", change);
        for (auto member = change.begin(); member != change.end(); ++member) {
            if (member.key() == "components" || (member.key() != "id" && member.key() != "children" &&
                                                 std::ranges::find(kObjectMembers, member.key()) != kObjectMembers.end()))
                continue;
            Step at(*this, member.key());
            Fail("a property of an object (name, tag, layer, active, position, rotation, scale) or components",
                 DocumentJson(member.key()));
        }
        ApplyProperties(*target, change, target->parent() != nullptr);
        if (!change.contains("components")) continue;
        Step components(*this, "components");
        const DocumentJson& byType = change.at("components");
        if (!byType.is_object()) Fail("components by type {\"type\": {\"field\": value}}", byType);
        for (auto entry = byType.begin(); entry != byType.end(); ++entry) {
            Step at(*this, entry.key());
            const TypeDescription* type = ComponentRegistry::Global().Find(entry.key());
            if (!type || !type->isComponent())
                Fail("a registered component type" + ComponentRegistry::Global().SuggestComponent(entry.key()),
                     DocumentJson(entry.key()));
            Object* component = type->FindOn(*target);
            if (!component) Fail("a component the object has", DocumentJson(entry.key()));
            type->ReadFields(static_cast<Component*>(component), entry.value(), *this);
        }
    }
}

}  // namespace engine
