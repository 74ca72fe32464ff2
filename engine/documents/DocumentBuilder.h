#pragma once

#include <functional>
#include <map>
#include <string>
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
    GameObject& BuildRoot(const DocumentJson& json, Scene& scene, bool& active);
    /// Fills `object`, already made, from the object description `json`, which may also be a
    /// template instance (a template based on another).
    void Fill(GameObject& object, const DocumentJson& json);
    /// Resolves every reference read so far, then runs the components' document checks; call
    /// once all objects exist.
    void ResolveReferences();
    /// How many levels of objects the built tree has (its first object is level 1), counted
    /// through the templates it places.
    std::size_t height() const { return height_; }

private:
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

    GameObject& BuildChild(const DocumentJson& json, GameObject& parent);
    /// Makes the object (instantiating its template when it names one) and fills it from `json`.
    template <class Make>
    GameObject& Build(const DocumentJson& json, Make&& make, bool* active);
    /// The template an instance names, refused at its "template" member.
    const Prefab& InstanceTemplate(const std::string& name);
    /// Builds `prefab` into `object`, then applies the instance's own members from `json`.
    void FillInstance(GameObject& object, const Prefab& prefab, const std::string& templateName, const DocumentJson& json,
                      bool setActive);
    void ApplyProperties(GameObject& object, const DocumentJson& json, bool setActive);
    void AddComponents(GameObject& object, const DocumentJson& json);
    void AddChildren(GameObject& object, const DocumentJson& json);
    void ApplyOverrides(GameObject& instance, const DocumentJson& overrides, const std::string& templateName);
    void NoteId(GameObject& object, const DocumentJson& json);
    void CheckMembers(const DocumentJson& json, bool isInstance);

    DocumentLibrary& library_;
    std::string file_;
    std::map<std::string, Handle<GameObject>, std::less<>> ids_;
    std::vector<Reference> references_;
    std::vector<Checked> checked_;
    std::size_t depth_ = 1;   // level of the object being filled
    std::size_t height_ = 0;  // deepest level reached
};

}  // namespace engine
