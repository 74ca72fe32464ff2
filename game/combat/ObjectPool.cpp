/*
 * Keeps ready-made copies of templates, so that short-lived objects are switched on and off
 * instead of being created on demand. The first pool to wake in an engine claims the shared slot;
 * Start then builds a list for each template set in the scene, and CreateObjectPool adds lists at
 * run time. GetPooledObject hands out an inactive copy, the caller activates it, and
 * ReturnToPoolTimed frees it again by deactivating it. No separate record of free copies is kept:
 * the active state alone decides.
 */
#include "game/combat/ObjectPool.h"

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RoutineScheduler.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/documents/RecordRegistration.h"

namespace outpost {
namespace {
// Every copy is made when the pool first runs: a bound keeps a slip from exhausting memory.
const auto item = engine::RegisterRecord<ObjectPool::ObjectPoolItem>("outpost::ObjectPoolItem")
                      .Field("objectToPool", &ObjectPool::ObjectPoolItem::objectToPool)
                      .Field("amountToPool", &ObjectPool::ObjectPoolItem::amountToPool).Range(0, ObjectPool::kMostCopies)
                      .Field("shouldExpand", &ObjectPool::ObjectPoolItem::shouldExpand);
const auto registration = engine::RegisterComponent<ObjectPool>("outpost::ObjectPool")
                              .Field("itemsToPool", &ObjectPool::itemsToPool).MaxItems(1000)
                              .Check([](const ObjectPool& pool, engine::ReadContext& context) {
                                  // The range on `amountToPool` limits one entry; this check
                                  // limits the sum. Two entries of 600 each pass the first and
                                  // fail here with 1200.
                                  long long total = 0;
                                  for (const auto& entry : pool.itemsToPool) total += entry.amountToPool;
                                  if (total <= ObjectPool::kMostCopies) return;
                                  engine::ReadContext::Step step(context, "itemsToPool");
                                  context.Fail("expected a pool of at most " + std::to_string(ObjectPool::kMostCopies) +
                                               " copies in all, got " + std::to_string(total));
                              });

/// The running engine's pool; a new engine starts without one.
struct SharedPool {
    engine::Handle<ObjectPool> pool;
};
SharedPool& shared() { return engine::Engine::Current()->Subsystem<SharedPool>(); }
}  // namespace

// Gives null when no engine is running, no slot exists yet or the pool in it is gone, so callers
// must test the result.
ObjectPool* ObjectPool::SharedInstance() {
    engine::Engine* running = engine::Engine::Current();
    SharedPool* s = running ? running->FindSubsystem<SharedPool>() : nullptr;
    return s ? s->pool.get() : nullptr;
}

void ObjectPool::Awake() {
    auto& s = shared();
    if (s.pool && s.pool.get() != this) {
        engine::Debug::LogWarning("ObjectPooler Instance already exists");
        engine::Destroy(*this);
        return;
    }
    s.pool = this;
}

void ObjectPool::OnDestroy() {
    auto& s = shared();
    // A duplicate turned away by Awake is destroyed too; the comparison keeps it from clearing the
    // slot of the pool that stays.
    if (s.pool.get() == this) s.pool.reset();
}

void ObjectPool::Start() {
    for (const auto& item : itemsToPool) {
        // For a template listed twice the first entry wins, and one already registered through
        // CreateObjectPool keeps that list.
        if (item.objectToPool && !pools.contains(item.objectToPool)) Build(item, &gameObject());
    }
}

void ObjectPool::CreateObjectPool(const engine::Prefab* objectToPool, int amount, bool shouldResize,
                                  engine::GameObject* objectParent) {
    if (!objectToPool || pools.contains(objectToPool)) return;
    Build(ObjectPoolItem{objectToPool, amount, shouldResize, {}}, objectParent ? objectParent : &gameObject());
}

// Callers check `pools` for the template first: emplace leaves an existing entry alone, and the
// copies just made would then be in no list.
void ObjectPool::Build(const ObjectPoolItem& item, engine::GameObject* parent) {
    ListOfObjects list;
    list.Info = item;
    list.Info.parent = parent;
    for (int i = 0; i < item.amountToPool; ++i) list.GOList.emplace_back(MakeCopy(list.Info));
    pools.emplace(item.objectToPool, std::move(list));
}

engine::GameObject& ObjectPool::MakeCopy(const ObjectPoolItem& info) {
    engine::GameObject* parent = info.parent ? info.parent.get() : &gameObject();
    engine::GameObject& copy = engine::Instantiate(*info.objectToPool, parent);
    copy.SetActive(false);
    return copy;
}

engine::GameObject* ObjectPool::GetPooledObject(const engine::Prefab* objectToPool) {
    auto it = pools.find(objectToPool);
    if (it == pools.end()) return nullptr;
    ListOfObjects& list = it->second;
    // Nothing marks a copy as taken, so the caller has to activate it before asking again, or the
    // same copy comes back. Handles whose copy was destroyed elsewhere are skipped.
    for (auto& copy : list.GOList) {
        if (copy && !copy->activeInHierarchy()) return copy.get();
    }
    if (!list.Info.shouldExpand) return nullptr;
    engine::GameObject& copy = MakeCopy(list.Info);
    list.GOList.emplace_back(copy);
    return &copy;
}

void ObjectPool::ReturnToPoolTimed(engine::GameObject* go, float time) {
    if (!go) return;
    if (time > 0) {
        StartRoutine("ReturnToPoolTimed", ReturnLater(go, time));
    } else {
        go->SetActive(false);
    }
}

// Takes a handle rather than a raw pointer, so that after the wait it can tell whether the object
// still exists.
engine::Routine ObjectPool::ReturnLater(engine::Handle<engine::GameObject> go, float time) {
    co_await engine::WaitSeconds{time};
    if (go) go->SetActive(false);
}

}  // namespace outpost
