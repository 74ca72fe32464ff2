/*
 * Creates, finds, reparents, activates and equips the objects of the scene tree. Ownership travels
 * as a unique_ptr between a scene's roots and a parent's child list, and the transform's parent
 * link has to change along with it, because parent() reads that link. Attaching a component and
 * changing an active flag both end in Engine::Refresh for the components concerned. Destruction is
 * only requested here; the engine carries it out.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <cassert>
#include <unordered_set>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/documents/ComponentRegistry.h"

namespace engine {

// Records the scene without joining it: Create hands the new object to a parent or to the scene's
// roots.
GameObject::GameObject(std::string name, Scene& scene)
    : name_(std::move(name)),
      tag_(InternTag("Untagged")),
      transform_(std::make_unique<Transform>(*this)),
      scene_(&scene) {}

GameObject::~GameObject() {
    // Children go first, then the components, while the name, tag and transform still exist. Left
    // to member order, the components would go before the children.
    children_.reset();
    components_.Clear();
}

const std::string* GameObject::InternTag(std::string tag) {
    static const std::string* untagged = nullptr;
    if (untagged && tag == *untagged) return untagged;
    // Never destroyed: objects held by other statics may read their tag during exit.
    static auto* tags = new std::unordered_set<std::string>;
    // Set elements keep their address when the table grows, so objects can hold this pointer for
    // good.
    const std::string* interned = &*tags->insert(std::move(tag)).first;
    if (!untagged && *interned == "Untagged") untagged = interned;
    return interned;
}

const std::vector<std::unique_ptr<GameObject>>& GameObject::children() const {
    // Shared by all childless objects. A reference taken before the first child is added stays on
    // this empty vector, so a loop that may add children must call children() again.
    static const Children none;
    return children_ ? *children_ : none;
}

GameObject::Children& GameObject::ownChildren() {
    if (!children_) children_ = std::make_unique<Children>();
    return *children_;
}

GameObject& GameObject::Create(std::string name, GameObject* parent) {
    Engine* engine = Engine::Current();
    assert(engine && "no engine");
    Scene& scene = parent ? parent->scene() : engine->scenes().GetActiveScene();
    auto object = std::make_unique<GameObject>(std::move(name), scene);
    GameObject& ref = *object;
    if (parent) {
        ref.transform_->SetParentLink(parent->transform_.get());
        // A new object has activeSelf_ true, so its effective state is simply the parent's.
        ref.activeInHierarchy_ = parent->activeInHierarchy_;
        parent->ownChildren().push_back(std::move(object));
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
            // The walk cannot stop early, so after a match it still visits the rest of this root;
            // the check on found keeps the first match.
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
    // An object waiting for destruction is still in the tree, so it is passed over and a later
    // namesake can match.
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

Component& GameObject::AddComponent(const TypeDescription& type) {
    return Attach(type.Create(), type.hookCalls());
}

Component& GameObject::Attach(std::unique_ptr<Component> component, std::uint16_t hookCalls) {
    Component& ref = *component;
    ref.transform_ = transform_.get();
    ref.hookCalls_ = hookCalls;
    const HookTable::Calls& calls = HookTable::At(hookCalls);
    ref.overrides_ = (calls.hook[HookTable::kUpdate] ? Component::kUpdate : 0u) |
                     (calls.hook[HookTable::kLateUpdate] ? Component::kLateUpdate : 0u) |
                     (calls.hook[HookTable::kFixedUpdate] ? Component::kFixedUpdate : 0u);
    // typeid of the reference gives the component's dynamic type, not Component. This and the
    // fields above are set before Refresh hands the component to the engine.
    ref.executionOrder_ = ComponentRegistry::Global().ExecutionOrder(typeid(ref));
    components_.Add(std::move(component));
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
        GameObject* parent = go.parent();
        bool now = go.activeSelf_ && (!parent || parent->activeInHierarchy_);
        // Descendants depend on this flag and their own, so an unchanged flag ends the descent.
        // Activating a child of an inactive parent gives true && false, still false, and refreshes
        // nothing.
        if (now == go.activeInHierarchy_) return;
        go.activeInHierarchy_ = now;
        changed.push_back(&go);
        for (auto& child : go.children()) self(self, *child);
    };
    settle(settle, *this);
    // Handles, collected before the first Refresh: a hook may destroy a component listed here, and
    // its handle then gives null instead of a dangling pointer.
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
    GameObject* oldParent = parent();
    if (newParent == oldParent) return;
    // The old owner gives the object up before the link changes; self keeps it alive until the new
    // owner takes it.
    std::unique_ptr<GameObject> self = oldParent ? oldParent->TakeChild(*this) : scene_->Take(*this);
    transform_->SetParentLink(newParent ? newParent->transform_.get() : nullptr);
    if (newParent) {
        Scene* scene = newParent->scene_;
        // The whole subtree changes scene, inactive objects included. An object detached to the
        // root level stays in its present scene.
        ForEachInHierarchy([scene](GameObject& go) { go.scene_ = scene; });
        newParent->ownChildren().push_back(std::move(self));
    } else {
        scene_->Adopt(std::move(self));
    }
    // Runs after the link is set, since it reads the new parent: an active object moved under an
    // inactive one turns inactive here.
    RefreshHierarchyActive();
}

std::unique_ptr<GameObject> GameObject::TakeChild(const GameObject& child) {
    Children& children = ownChildren();
    auto it = std::ranges::find_if(children, [&child](const auto& c) { return c.get() == &child; });
    assert(it != children.end());
    auto owned = std::move(*it);
    children.erase(it);
    return owned;
}

void Destroy(GameObject& object) { Engine::Current()->RequestDestroy(object); }

void Destroy(Component& component) { Engine::Current()->RequestDestroy(component); }

void DontDestroyOnLoad(GameObject& object) {
    // Given a child, this moves the whole tree it belongs to.
    GameObject* root = &object;
    while (root->parent()) root = root->parent();
    Scene& persistent = Engine::Current()->scenes().persistentScene();
    if (&root->scene() == &persistent) return;
    auto owned = root->scene().Take(*root);
    // The root has no parent before or after the move, so the active flags need no refresh.
    owned->ForEachInHierarchy([&persistent](GameObject& go) { go.scene_ = &persistent; });
    persistent.Adopt(std::move(owned));
}

}  // namespace engine
