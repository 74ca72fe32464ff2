/*
 * Turns a parsed document into live objects in two passes. The first, entered through BuildRoot or
 * Fill, walks the description recursively: Gather sorts an object's members, then FillPlain or
 * FillInstance applies properties, id, components and children. On the way it collects ids,
 * references and pending checks, since a reference may name an object that comes later.
 * ResolveReferences is the second pass and has to follow the last object. Step objects keep the
 * JSON pointer in line with the walk, so that Fail can name the bad value.
 */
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
// The names ApplyOverrides accepts, less the ones it rules out itself. "template" and "overrides"
// are absent, so an override cannot use them.
constexpr std::array<std::string_view, 10> kObjectMembers{"name",     "id",    "tag",        "layer",   "active",
                                                          "position", "rotation", "scale", "components", "children"};

// The step lasts as long as the read, so a failure inside the codec points at the member and not
// at the object around it.
template <class T>
T ReadValue(const DocumentValue& value, const char* member, ReadContext& context) {
    ReadContext::Step step(context, member);
    T out{};
    FieldCodec<T>::Read(value, out, context);
    return out;
}

/// The object at `path` ("Zone/Indicator") below `root`, by the names of the children.
GameObject* FindByPath(GameObject& root, std::string_view path) {
    // An empty path skips the loop and gives the root, so an override under "" changes the
    // instance's own root object.
    GameObject* at = &root;
    while (!path.empty()) {
        // "Zone/Indicator" gives "Zone" and leaves "Indicator"; the next round finds no slash,
        // takes the whole rest as the name and leaves an empty path, which ends the loop.
        auto slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        GameObject* next = nullptr;
        // Among siblings of one name the first is taken, with no return to the others: if the
        // first "Zone" has no "Indicator", the path is not found even when a second "Zone" has
        // one.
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

// The pointer is stored as it stands now, because the walk has moved on by the time the reference
// is resolved and an error must still name this place.
void DocumentBuilder::Refer(std::string id, std::string what, std::function<bool(GameObject&)> resolve) {
    references_.push_back({std::move(id), std::move(what), pointer(), std::move(resolve)});
}

void DocumentBuilder::ResolveReferences() {
    // The list is taken over before the loop, so a reference added while another is resolved goes
    // into a fresh list and cannot disturb the iteration.
    auto references = std::move(references_);
    references_.clear();
    for (auto& r : references) {
        auto it = ids_.find(r.id);
        // An id counts as unknown too when its handle no longer gives an object.
        if (it == ids_.end() || !it->second)
            throw DocumentError(file_, r.pointer, "expected the id of an object in this document, got \"" + r.id + "\"");
        if (!r.resolve(*it->second))
            throw DocumentError(file_, r.pointer, "expected " + r.what + ", got \"" + r.id + "\"");
    }
    // Checks wait until the last reference is resolved, since they may look at objects through
    // those references.
    auto checked = std::move(checked_);
    checked_.clear();
    for (auto& c : checked) {
        Component* component = c.component.get();
        if (!component) continue;
        // A check gets a context of its own, moved to where the component was read, so a Fail
        // inside it reports that pointer. This builder's own pointer stays untouched.
        DocumentBuilder at(library_, file_);
        at.Jump(c.pointer);
        for (const auto& check : c.type->checks()) check(*component, at);
    }
}

GameObject& DocumentBuilder::BuildRoot(const DocumentValue& json, Scene& scene, bool& active) {
    return Build(json, [&](std::string name) -> GameObject& {
        GameObject& root = GameObject::Create(std::move(name), scene);
        // Held inactive until the whole scene is built, so nothing wakes half configured.
        root.SetActive(false);
        return root;
    }, &active);
}

// No flag is handed back for a child: it has a parent, so ApplyProperties sets its active state
// directly.
GameObject& DocumentBuilder::BuildChild(const DocumentValue& json, GameObject& parent) {
    return Build(json, [&](std::string name) -> GameObject& { return GameObject::Create(std::move(name), &parent); },
                 nullptr);
}

DocumentBuilder::ObjectMembers DocumentBuilder::Gather(const DocumentValue& json) {
    ObjectMembers m;
    for (const auto& [key, value] : json.members()) {
        std::optional<DocumentValue>* slot = nullptr;
        // Sorting by length first means a key is compared with at most four names: "scale" has
        // five letters and is tested against "layer" and "scale" alone.
        switch (key.size()) {
            case 2: slot = key == "id" ? &m.id : nullptr; break;
            case 3: slot = key == "tag" ? &m.tag : nullptr; break;
            case 4: slot = key == "name" ? &m.name : nullptr; break;
            case 5: slot = key == "layer" ? &m.layer : key == "scale" ? &m.scale : nullptr; break;
            case 6: slot = key == "active" ? &m.active : nullptr; break;
            case 8: slot = key == "position" ? &m.position : key == "rotation" ? &m.rotation
                         : key == "children" ? &m.children : key == "template" ? &m.templateName : nullptr; break;
            case 9: slot = key == "overrides" ? &m.overrides : nullptr; break;
            case 10: slot = key == "components" ? &m.components : nullptr; break;
            default: break;
        }
        // These two are strays in a plain object but belong in an instance, while an unknown key
        // is a stray in both. With "template", "overrides" and "foo" in that order, strayInObject
        // is "template" and strayInInstance is "foo". Which of the two matters is known only after
        // the whole pass.
        if (slot == &m.templateName || slot == &m.overrides) {
            if (!m.strayInObject) m.strayInObject = key;
        } else if (!slot) {
            if (!m.strayInObject) m.strayInObject = key;
            if (!m.strayInInstance) m.strayInInstance = key;
        }
        if (slot) *slot = value;
    }
    return m;
}

template <class Make>
GameObject& DocumentBuilder::Build(const DocumentValue& json, Make&& make, bool* active) {
    if (!json.is_object()) Fail("an object {\"name\", \"components\", \"children\", ...}", json);
    const ObjectMembers m = Gather(json);
    if (!m.templateName) {
        // The name is read before the object exists because creation takes it; FillPlain is then
        // told not to read it again.
        GameObject& object = make(m.name ? ReadValue<std::string>(*m.name, "name", *this) : "GameObject");
        FillPlain(object, m, object.parent() != nullptr || object.activeSelf(), true);
        // ApplyProperties has already read this member as a bool, so a value of another kind has
        // failed before this line.
        if (active) *active = m.active ? m.active->boolean() : true;
        return object;
    }
    // Strays are refused before the template is fetched, so a misspelt member is reported ahead of
    // a problem with the template.
    CheckMembers(m, true);
    const std::string templateName = ReadValue<std::string>(*m.templateName, "template", *this);
    const Prefab& prefab = InstanceTemplate(templateName);
    GameObject& object = make(prefab.name);
    // The template's own root flag is the default; an "active" member on the instance replaces it
    // below, once FillInstance has checked its kind.
    if (active) *active = library_.TemplateRootActive(prefab);
    FillInstance(object, prefab, templateName, m, object.parent() != nullptr);
    if (active && m.active) *active = m.active->boolean();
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
                                   const ObjectMembers& members, bool setActive) {
    // The template's tree has to exist before anything can change it. Overrides come after the
    // instance's own properties, so an override of the root wins over them. Added components and
    // children come last, so override paths are matched against the template's tree and not
    // against children this instance adds.
    prefab.build(object);
    ApplyProperties(object, members, setActive);
    NoteId(object, members);
    if (members.overrides) {
        Step step(*this, "overrides");
        ApplyOverrides(object, *members.overrides, templateName);
    }
    AddComponents(object, members);
    AddChildren(object, members);
}

// The error stands at the stray member and quotes its name, not its value, as the name is what is
// wrong.
void DocumentBuilder::CheckMembers(const ObjectMembers& members, bool isInstance) {
    const auto& stray = isInstance ? members.strayInInstance : members.strayInObject;
    if (!stray) return;
    Step step(*this, *stray);
    Fail(isInstance ? "a member of a template instance (template, overrides, name, id, tag, layer, active, "
                      "position, rotation, scale, components, children)"
                    : "a member of an object (name, id, tag, layer, active, position, rotation, scale, "
                      "components, children, template)",
         DocumentJson(*stray));
}

void DocumentBuilder::Fill(GameObject& object, const DocumentValue& json) {
    if (!json.is_object()) Fail("an object {\"name\", \"components\", \"children\", ...}", json);
    // A parentless object that is inactive counts as held by the caller, so the document may not
    // switch it on. With a parent, or already active, it takes the flag as written.
    const bool setActive = object.parent() != nullptr || object.activeSelf();
    const ObjectMembers m = Gather(json);
    if (m.templateName) {
        // A template based on another is that one's instance, with its changes.
        CheckMembers(m, true);
        const std::string templateName = ReadValue<std::string>(*m.templateName, "template", *this);
        FillInstance(object, InstanceTemplate(templateName), templateName, m, setActive);
        return;
    }
    FillPlain(object, m, setActive, false);
}

void DocumentBuilder::FillPlain(GameObject& object, const ObjectMembers& members, bool setActive, bool named) {
    CheckMembers(members, false);
    // Plain objects record their level here; for an instance, InstanceTemplate records the deepest
    // level its template reaches.
    height_ = std::max(height_, depth_);
    ApplyProperties(object, members, setActive, named);
    NoteId(object, members);
    AddComponents(object, members);
    AddChildren(object, members);
}

void DocumentBuilder::NoteId(GameObject& object, const ObjectMembers& members) {
    if (!members.id) return;
    Step step(*this, "id");
    const DocumentValue id = *members.id;
    if (!id.is_string() || id.text().empty()) Fail("a text id", id);
    // emplace keeps the first entry, so a repeated id is reported at its second use.
    if (!ids_.emplace(std::string(id.text()), Handle<GameObject>(object)).second)
        Fail("an id not used before in this document", id);
}

void DocumentBuilder::ApplyProperties(GameObject& object, const ObjectMembers& m, bool setActive, bool named) {
    // A name given when the object was made is read and checked already.
    if (m.name && !named) object.SetName(ReadValue<std::string>(*m.name, "name", *this));
    if (m.tag) object.SetTag(ReadValue<std::string>(*m.tag, "tag", *this));
    if (m.layer) {
        int layer = ReadValue<int>(*m.layer, "layer", *this);
        // ReadValue has closed its step by now, so a new one is opened to point the range error at
        // "layer": 31 passes, 32 is refused.
        if (layer < 0 || layer > 31) {
            Step step(*this, "layer");
            Fail("a layer from 0 to 31", *m.layer);
        }
        object.SetLayer(layer);
    }
    Transform& t = object.transform();
    if (m.position) t.SetLocalPosition(ReadValue<Vector3>(*m.position, "position", *this));
    if (m.rotation) t.SetLocalRotation(ReadValue<Quaternion>(*m.rotation, "rotation", *this));
    if (m.scale) t.SetLocalScale(ReadValue<Vector3>(*m.scale, "scale", *this));
    if (m.active) {
        bool active = ReadValue<bool>(*m.active, "active", *this);
        // A held root is switched on by whoever holds it; switching off is always safe.
        if (setActive || !active) object.SetActive(active);
    }
}

void DocumentBuilder::AddComponents(GameObject& object, const ObjectMembers& members) {
    if (!members.components) return;
    Step step(*this, "components");
    const DocumentValue list = *members.components;
    if (!list.is_array()) Fail("a list of components", list);
    std::size_t i = 0;
    for (DocumentValue entry : list.items()) {
        Step at(*this, i++);
        const std::optional<DocumentValue> typeName = entry.Find("component");
        if (!typeName) Fail("a component {\"component\": type, \"field\": value, ...}", entry);
        const TypeDescription* type = nullptr;
        {
            Step name(*this, "component");
            // Stays empty when the type is not text, as there is no spelling to compare.
            std::string hint;
            if (typeName->is_string()) {
                type = ComponentRegistry::Global().Find(typeName->text());
                if (!type || !type->isComponent()) hint = ComponentRegistry::Global().SuggestComponent(typeName->text());
            }
            if (!type || !type->isComponent()) Fail("a registered component type" + hint, *typeName);
        }
        Component& component = object.AddComponent(*type);
        // The entry holds "component" beside the field values, so that name is passed along to set
        // it apart from them. Entries under "overrides" are keyed by type and need no such
        // exception.
        type->ReadFields(&component, entry, *this, "component");
        // Only components with checks are queued, with their pointer saved as text for
        // ResolveReferences to jump back to.
        if (!type->checks().empty()) checked_.push_back({&component, type, pointer()});
    }
}

void DocumentBuilder::AddChildren(GameObject& object, const ObjectMembers& members) {
    if (!members.children) return;
    Step step(*this, "children");
    const DocumentValue list = *members.children;
    if (!list.is_array()) Fail("a list of objects", list);
    // Leaving before the depth test lets an object at the deepest allowed level still carry an
    // empty "children" list.
    if (list.empty()) return;
    if (depth_ >= DocumentLimits::kMaxObjectDepth) Fail(TooDeep());
    // The level is raised once for the whole list, since siblings share it, and lowered again
    // before the parent's own siblings are built.
    ++depth_;
    std::size_t i = 0;
    for (DocumentValue child : list.items()) {
        Step at(*this, i++);
        BuildChild(child, object);
    }
    --depth_;
}

void DocumentBuilder::ApplyOverrides(GameObject& instance, const DocumentValue& overrides, const std::string& templateName) {
    if (!overrides.is_object()) Fail("overrides {\"path/of/object\": {...}}", overrides);
    for (const auto& [path, change] : overrides.members()) {
        Step step(*this, path);
        GameObject* target = FindByPath(instance, path);
        if (!target) Fail("the path of an object in template " + templateName, DocumentJson(path));
        if (!change.is_object()) Fail("the changes of an object {\"position\": ..., \"components\": {...}}", change);
        const ObjectMembers m = Gather(change);
        // Gather's result is enough to tell that something is wrong, but not which member came
        // first. With "id" followed by an unknown "foo", strayInObject is "foo", yet the loop
        // stops at "id".
        if (m.strayInObject || m.id || m.children) {
            // The first member in written order that an override may not change.
            for (const auto& [key, value] : change.members()) {
                if (key == "components" || (key != "id" && key != "children" &&
                                            std::ranges::find(kObjectMembers, key) != kObjectMembers.end()))
                    continue;
                Step at(*this, key);
                Fail("a property of an object (name, tag, layer, active, position, rotation, scale) or components",
                     DocumentJson(key));
            }
        }
        // Objects below the instance's root have a parent and take "active" as written; a root
        // without one can be switched off here but not on.
        ApplyProperties(*target, m, target->parent() != nullptr);
        if (!m.components) continue;
        Step components(*this, "components");
        const DocumentValue byType = *m.components;
        // Here components are an object keyed by type, not the list AddComponents reads, because
        // an override changes components that exist and adds none.
        if (!byType.is_object()) Fail("components by type {\"type\": {\"field\": value}}", byType);
        for (const auto& [typeName, fields] : byType.members()) {
            Step at(*this, typeName);
            const TypeDescription* type = ComponentRegistry::Global().Find(typeName);
            if (!type || !type->isComponent())
                Fail("a registered component type" + ComponentRegistry::Global().SuggestComponent(typeName),
                     DocumentJson(typeName));
            // The lookup is by type alone, so the key must name a component the target already
            // has; a registered type it lacks is refused below.
            Object* component = type->FindOn(*target);
            if (!component) Fail("a component the object has", DocumentJson(typeName));
            type->ReadFields(static_cast<Component*>(component), fields, *this);
        }
    }
}

}  // namespace engine
