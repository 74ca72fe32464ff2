#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Handle.h"
#include "engine/documents/ReadContext.h"

namespace engine {

class Component;
class DocumentLibrary;
class TypeDescription;
class GameObject;
class Scene;

/// Builds the objects one document describes (a scene's roots or a template's tree) and, once all
/// of them exist, resolves the references between them by document id. Any error throws a
/// DocumentError naming the document's file and the JSON pointer of the bad value.
class DocumentBuilder final : public ReadContext {
public:
    DocumentBuilder(DocumentLibrary& library, std::string file);

    const std::string& file() const override { return file_; }
    Assets& assets() override;
    const Prefab& Template(std::string_view name) override;
    void Refer(std::string id, std::string what, std::function<bool(GameObject&)> resolve) override;

    /// Builds the object (or template instance) described by `json` as a root of `scene`, held
    /// inactive; `active` receives the flag the document gives it.
    GameObject& BuildRoot(const DocumentValue& json, Scene& scene, bool& active);
    /// Fills `object`, already made, from the object description `json`, which may also be a
    /// template instance (a template based on another).
    void Fill(GameObject& object, const DocumentValue& json);
    /// Resolves every reference read so far, then runs the components' document checks; call
    /// once all objects exist.
    void ResolveReferences();
    /// How many levels of objects the built tree has (its first object is level 1), counted
    /// through the templates it places.
    std::size_t height() const { return height_; }

private:
    /// The members of an object's description, found in one pass over it.
    struct ObjectMembers {
        std::optional<DocumentValue> name, id, tag, layer, active, position, rotation, scale, components, children;
        std::optional<DocumentValue> templateName, overrides;
        /// The first member that is no member of an object, and the first besides "template"
        /// and "overrides" (which only an instance has).
        std::optional<std::string_view> strayInObject, strayInInstance;
    };
    struct Checked {
        Handle<Component> component;
        const TypeDescription* type;
        std::string pointer;
    };
    struct Reference {
        std::string id;
        std::string what;
        std::string pointer;
        std::function<bool(GameObject&)> resolve;
    };

    GameObject& BuildChild(const DocumentValue& json, GameObject& parent);
    /// Makes the object (instantiating its template when it names one) and fills it from `json`.
    template <class Make>
    GameObject& Build(const DocumentValue& json, Make&& make, bool* active);
    static ObjectMembers Gather(const DocumentValue& json);
    /// Fills an object that is no instance; its name was given at `Create` when `named`.
    void FillPlain(GameObject& object, const ObjectMembers& members, bool setActive, bool named);
    /// The template an instance names, refused at its "template" member.
    const Prefab& InstanceTemplate(const std::string& name);
    /// Builds `prefab` into `object`, then applies the instance's own members.
    void FillInstance(GameObject& object, const Prefab& prefab, const std::string& templateName,
                      const ObjectMembers& members, bool setActive);
    void ApplyProperties(GameObject& object, const ObjectMembers& members, bool setActive, bool named = false);
    void AddComponents(GameObject& object, const ObjectMembers& members);
    void AddChildren(GameObject& object, const ObjectMembers& members);
    void ApplyOverrides(GameObject& instance, const DocumentValue& overrides, const std::string& templateName);
    void NoteId(GameObject& object, const ObjectMembers& members);
    void CheckMembers(const ObjectMembers& members, bool isInstance);

    DocumentLibrary& library_;
    std::string file_;
    std::map<std::string, Handle<GameObject>, std::less<>> ids_;
    std::vector<Reference> references_;
    std::vector<Checked> checked_;
    std::size_t depth_ = 1;   // level of the object being filled
    std::size_t height_ = 0;  // deepest level reached
};

}  // namespace engine
