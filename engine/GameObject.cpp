#include "engine/GameObject.h"

#include <algorithm>
#include <cassert>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/documents/ComponentRegistry.h"

namespace engine {

GameObject::GameObject(std::string name, Scene& scene) : name_(std::move(name)), transform_(*this), scene_(&scene) {}

GameObject::~GameObject() {
    children_.clear();
    components_.clear();
}

GameObject& GameObject::Create(std::string name, GameObject* parent) {
    Engine* engine = Engine::Current();
    assert(engine && "no engine");
    Scene& scene = parent ? parent->scene() : engine->scenes().GetActiveScene();
    auto object = std::make_unique<GameObject>(std::move(name), scene);
    GameObject& ref = *object;
    if (parent) {
        ref.parent_ = parent;
        ref.activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(object));
    } else {
        scene.Adopt(std::move(object));
    }
    return ref;
}

GameObject& GameObject::Create(std::string name, Scene& scene) {
    auto object = std::make_unique<GameObject>(std::move(name), scene);
    GameObject& ref = *object;
    scene.Adopt(std::move(object));
    return ref;
}

namespace {
template <class Pred>
GameObject* FindFirst(Pred&& pred) {
    for (Scene* scene : Engine::Current()->scenes().loadedScenes()) {
        for (auto& root : scene->rootObjects()) {
            GameObject* found = nullptr;
            root->ForEachInHierarchy([&](GameObject& go) {
                if (!found && pred(go)) found = &go;
            }, false);
            if (found) return found;
        }
    }
    return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
    return FindFirst([name](GameObject& go) { return go.name() == name && !go.destroyRequested(); });
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return FindFirst([tag](GameObject& go) { return go.tag() == tag && !go.destroyRequested(); });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (Scene* scene : Engine::Current()->scenes().loadedScenes()) {
        for (auto& root : scene->rootObjects()) {
            root->ForEachInHierarchy([&](GameObject& go) {
                if (go.tag() == tag && !go.destroyRequested()) out.push_back(&go);
            }, false);
        }
    }
    return out;
}

Component& GameObject::AddComponent(const TypeDescription& type) { return Attach(type.Create(), type.hooks()); }

Component& GameObject::Attach(std::unique_ptr<Component> component, unsigned hooks) {
    Component& ref = *component;
    ref.gameObject_ = this;
    ref.overrides_ = hooks;
    ref.executionOrder_ = ComponentRegistry::Global().ExecutionOrder(typeid(ref));
    components_.push_back(std::move(component));
    Engine::Current()->Refresh(ref);
    return ref;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshHierarchyActive();
}

void GameObject::RefreshHierarchyActive() {
    // Settle every flag of the subtree first, so hooks see a consistent hierarchy.
    std::vector<GameObject*> changed;
    auto settle = [&](auto& self, GameObject& go) -> void {
        bool now = go.activeSelf_ && (!go.parent_ || go.parent_->activeInHierarchy_);
        if (now == go.activeInHierarchy_) return;
        go.activeInHierarchy_ = now;
        changed.push_back(&go);
        for (auto& child : go.children_) self(self, *child);
    };
    settle(settle, *this);
    std::vector<Handle<Component>> affected;
    for (GameObject* go : changed) {
        for (auto& c : go->components_) affected.emplace_back(c.get());
    }
    Engine& engine = *Engine::Current();
    for (auto& handle : affected) {
        if (Component* c = handle.get()) engine.Refresh(*c);
    }
}

void GameObject::SetParentInternal(GameObject* newParent) {
    if (newParent == parent_) return;
    std::unique_ptr<GameObject> self = parent_ ? parent_->TakeChild(*this) : scene_->Take(*this);
    parent_ = newParent;
    if (newParent) {
        Scene* scene = newParent->scene_;
        ForEachInHierarchy([scene](GameObject& go) { go.scene_ = scene; });
        newParent->children_.push_back(std::move(self));
    } else {
        scene_->Adopt(std::move(self));
    }
    RefreshHierarchyActive();
}

std::unique_ptr<GameObject> GameObject::TakeChild(const GameObject& child) {
    auto it = std::ranges::find_if(children_, [&child](const auto& c) { return c.get() == &child; });
    assert(it != children_.end());
    auto owned = std::move(*it);
    children_.erase(it);
    return owned;
}

void Destroy(GameObject& object) { Engine::Current()->RequestDestroy(object); }

void Destroy(Component& component) { Engine::Current()->RequestDestroy(component); }

void DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->parent()) root = root->parent();
    Scene& persistent = Engine::Current()->scenes().persistentScene();
    if (&root->scene() == &persistent) return;
    auto owned = root->scene().Take(*root);
    owned->ForEachInHierarchy([&persistent](GameObject& go) { go.scene_ = &persistent; });
    persistent.Adopt(std::move(owned));
}

}  // namespace engine
