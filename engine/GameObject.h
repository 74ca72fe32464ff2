#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/ComponentArray.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/ObjectName.h"
#include "engine/SlabAllocator.h"
#include "engine/Transform.h"

namespace engine {

class Component;
class Scene;
class TypeDescription;
template <class T>
constexpr unsigned ComponentHooks();

/// A named node of the scene: transform, children, components and the active flag.
/// The scene owns root objects, a parent owns its children, an object owns its components.
class GameObject : public Object {
public:
    OUTPOST_SLAB_ALLOCATED
    GameObject(std::string name, Scene& scene);
    ~GameObject() override;

    /// Creates an object in the active scene (or under `parent`).
    static GameObject& Create(std::string name, GameObject* parent = nullptr);
    /// Creates a root object of `scene`, which need not be loaded yet (documents build into it).
    static GameObject& Create(std::string name, Scene& scene);
    /// First active object with this name in the loaded scenes.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    const std::string& name() const { return name_.str(); }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return *tag_; }
    void SetTag(std::string tag) { tag_ = InternTag(std::move(tag)); }
    bool CompareTag(std::string_view tag) const { return *tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }
    GameObject* parent() const {
        Transform* p = transform_->parent();
        return p ? &p->gameObject() : nullptr;
    }
    const std::vector<std::unique_ptr<GameObject>>& children() const;
    bool destroyRequested() const { return destroyRequested_; }
    /// A hidden object is left out of the views that list the scene's objects (the developer
    /// overlay's tree); it is still part of the scene in every other way.
    bool hideInHierarchy() const { return hideInHierarchy_; }
    void SetHideInHierarchy(bool hide) { hideInHierarchy_ = hide; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    /// Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// In the order they were added; adding or destroying one invalidates the view.
    std::span<const std::unique_ptr<Component>> components() const { return components_.view(); }
    /// Adds a component of a registered type (as documents do); `type` must describe a component.
    Component& AddComponent(const TypeDescription& type);

    /// Calls `fn(object)` for this object and every descendant, parents first.
    template <class F>
    void ForEachInHierarchy(F&& fn, bool includeInactive = true);

private:
    friend class Transform;
    friend class Engine;
    friend class Scene;
    friend void DontDestroyOnLoad(GameObject& object);

    Component& Attach(std::unique_ptr<Component> component, std::uint16_t hookCalls);
    void RefreshHierarchyActive();
    void SetParentInternal(GameObject* parent);
    std::unique_ptr<GameObject> TakeChild(const GameObject& child);

    using Children = std::vector<std::unique_ptr<GameObject>>;
    Children& ownChildren();
    /// One shared copy per distinct tag: a scene has a handful of tags and many objects.
    static const std::string* InternTag(std::string tag);

    int layer_ = 0;
    ObjectName name_;
    const std::string* tag_;
    // In a slab of transforms: walks over positions read them packed, not spread over objects.
    std::unique_ptr<Transform> transform_;
    Scene* scene_;
    std::unique_ptr<Children> children_;  // most objects have none
    // The flags and the root slot fill the rest of the array's last word.
    [[no_unique_address]] ComponentArray components_;
    bool activeSelf_ : 1 = true;
    bool activeInHierarchy_ : 1 = true;
    bool destroyRequested_ : 1 = false;
    bool dying_ : 1 = false;  // inside a destruction that is running its hooks
    bool hideInHierarchy_ : 1 = false;
    std::uint32_t rootSlot_ = 0;  // index among the scene's roots while it is one
};

}  // namespace engine

// AddComponent below names the table, which needs the complete Component and so this class.
#include "engine/HookTable.h"

namespace engine {

/// Destroys the object and its children at the end of the frame: all of them get OnDisable, then
/// OnDestroy. A child their hooks detach is destroyed all the same; components and objects the
/// hooks add to the dying hierarchy get both hooks too and are destroyed with it.
void Destroy(GameObject& object);
/// Destroys the component at the end of the frame.
void Destroy(Component& component);
/// Moves a root object to the scene that survives scene loads.
void DontDestroyOnLoad(GameObject& object);

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...), HookTable::IndexOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children()) {
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    const_cast<GameObject*>(this)->ForEachInHierarchy(
        [&](GameObject& go) {
            for (T* t : go.GetComponents<T>()) out.push_back(t);
        },
        includeInactive);
    return out;
}

template <class F>
void GameObject::ForEachInHierarchy(F&& fn, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy_) return;
    fn(*this);
    for (std::size_t i = 0; i < children().size(); ++i) children()[i]->ForEachInHierarchy(fn, includeInactive);
}

}  // namespace engine

#include "engine/Component.h"
