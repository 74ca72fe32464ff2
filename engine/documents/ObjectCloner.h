#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Handle.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"
#include "engine/documents/ReadContext.h"
#include "engine/documents/WriteContext.h"

namespace engine {

class Component;
class GameObject;
class TypeDescription;

/// Copies a live object and its children the way a document would describe them: name, tag,
/// layer, active flags, local transforms and the scene-set fields of every registered component.
/// A reference to an object inside the copied tree goes to its copy; one outside stays where it
/// was. Components made by code without a registration, and what components hold besides their
/// scene-set fields, are not copied; a value past what a document may hold is copied all the same.
class ObjectCloner final : public ReadContext, public WriteContext {
public:
    /// The copy of `original`, at world `position` and `rotation` under `parent` (a root of the
    /// original's scene without one); its components wake once the whole copy is built.
    static GameObject& Clone(const GameObject& original, Vector3 position, Quaternion rotation,
                             GameObject* parent = nullptr);

    const std::string& file() const override { return file_; }
    Assets& assets() override;
    const Prefab& Template(std::string_view name) override;
    void Refer(std::string id, std::string what, std::function<bool(GameObject&)> resolve) override;
    DocumentJson IdOf(const GameObject* object) override;
    DocumentJson TemplateName(const Prefab* prefab) override;

private:
    explicit ObjectCloner(const GameObject& original);
    void Copy(const GameObject& from, GameObject& to);
    void CopyChildren(const GameObject& from, GameObject& to);
    void CopyField(const TypeDescription& type, Component& to, const std::string& name, const DocumentJson& value);
    void ResolveReferences();

    struct Reference {
        std::string id;
        std::function<bool(GameObject&)> resolve;
    };

    std::string file_;
    std::map<const GameObject*, std::size_t> inside_;  // original object → index in copies_
    std::vector<Handle<GameObject>> copies_;
    std::vector<Handle<GameObject>> outside_;
    std::vector<const Prefab*> templates_;
    std::vector<Reference> references_;
};

}  // namespace engine
