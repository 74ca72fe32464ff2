/*
 * Checks a pool that builds inactive copies of each template up front and lends them out again and
 * again. Requests and returns are tied together by the active state: a copy counts as free while
 * it is not active in the hierarchy, so the caller has to activate what it receives, and returning
 * a copy means deactivating it. When no copy is free, a pool either grows by one or answers null,
 * depending on a flag given when it was registered. The pool keeps one shared instance, and a
 * second one gives way to it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "game/combat/ObjectPool.h"
#include "tests/support/TestWorld.h"

namespace {

using outpost::ObjectPool;
using outpost::testing::TestWorld;

// The templates are members because the pool uses their addresses as keys, so they have to stay in
// place for the whole test.
struct PoolTest : ::testing::Test {
    TestWorld world;
    engine::Prefab bullet{"Bullet", nullptr};
    engine::Prefab impact{"Impact", nullptr};
    engine::Prefab never{"Never", nullptr};
    ObjectPool* pool = nullptr;

    PoolTest() {
        world.Build([&] {
            pool = &engine::GameObject::Create("Pool").AddComponent<ObjectPool>();
            // The bullet template is listed twice on purpose. The first entry, with two copies and
            // growth allowed, wins, and the later one asking for five is ignored. The template
            // named never is left out so that tests can ask for something unregistered.
            pool->itemsToPool = {{&bullet, 2, true, nullptr}, {&impact, 1, false, nullptr}, {&bullet, 5, false, nullptr}};
        });
        world.StepFrame();
    }
};

TEST_F(PoolTest, BuildsEachTemplateOnceWithInactiveCopiesUnderThePool) {
    ASSERT_EQ(pool->pools.size(), 2u);
    EXPECT_EQ(pool->pools.at(&bullet).GOList.size(), 2u);
    EXPECT_TRUE(pool->pools.at(&bullet).Info.shouldExpand);
    for (auto& copy : pool->pools.at(&bullet).GOList) {
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_EQ(copy->parent(), &pool->gameObject());
    }
    EXPECT_EQ(ObjectPool::SharedInstance(), pool);
}

TEST_F(PoolTest, HandsOutCopiesInListOrder) {
    auto* first = pool->GetPooledObject(&bullet);
    // Asking does not reserve a copy. Without this activation the next request would find the same
    // object free and return it again.
    first->SetActive(true);
    auto* second = pool->GetPooledObject(&bullet);
    EXPECT_NE(first, second);
    second->SetActive(true);
    // A delay of 0 takes effect within the call, so the first copy is free again with no frame in
    // between and comes back ahead of later copies.
    pool->ReturnToPoolTimed(first, 0);
    EXPECT_EQ(pool->GetPooledObject(&bullet), first);
}

TEST_F(PoolTest, HandsOutTheFirstCopyInListOrderThatIsNotActiveInTheHierarchy) {
    struct Case {
        const char* name;
        std::vector<int> active;
        std::vector<int> destroyed;
        // Such a copy reports itself active, yet the pool treats it as free, because what counts
        // is whether it is active together with its parents.
        std::vector<int> underInactiveParent;  // active themselves, not in the hierarchy
        int expected;                          // index in the list; 4 is a copy grown for the call
    };
    const Case cases[] = {
        {"all free", {}, {}, {}, 0},
        {"first in use", {0}, {}, {}, 1},
        {"a gap after two in use", {0, 1, 3}, {}, {}, 2},
        {"only a later one in use", {2}, {}, {}, 0},
        {"in use out of order", {1, 0}, {}, {}, 2},
        {"first destroyed", {}, {0}, {}, 1},
        {"first active under an inactive parent", {0}, {}, {0}, 0},
        {"all in use", {0, 1, 2, 3}, {}, {}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case registers a template and a list of its own, so active or destroyed copies
        // from one case cannot influence the next.
        engine::Prefab crate{"Crate", nullptr};
        pool->CreateObjectPool(&crate, 4, true);
        auto& list = pool->pools.at(&crate).GOList;
        auto& hidden = engine::GameObject::Create("hidden");
        hidden.SetActive(false);
        for (int i : c.active) list[static_cast<std::size_t>(i)]->SetActive(true);
        for (int i : c.underInactiveParent) list[static_cast<std::size_t>(i)]->transform().SetParent(&hidden.transform());
        for (int i : c.destroyed) engine::Destroy(*list[static_cast<std::size_t>(i)]);
        world.StepFrame();

        engine::GameObject* handedOut = pool->GetPooledObject(&crate);
        // Growth is the last resort: the list has a fifth element only when all four copies are in
        // use. In the destroyed case the dead slot stays in the list and is skipped, so the size
        // is still 4 and index 1 is handed out.
        ASSERT_EQ(list.size(), c.expected == 4 ? 5u : 4u);
        EXPECT_EQ(handedOut, list[static_cast<std::size_t>(c.expected)].get());
        engine::Destroy(hidden);
        for (auto& copy : list) {
            if (copy) engine::Destroy(*copy);
        }
        // The entry has to go before the template leaves scope, since its key is the address of a
        // local object that the next pass may reuse. This also ends the life of the list reference
        // above.
        pool->pools.erase(&crate);
        world.StepFrame();
    }
}

TEST_F(PoolTest, GrowsOnlyWhenAllowedAndKeepsWhatItGrew) {
    for (int i = 0; i < 2; ++i) pool->GetPooledObject(&bullet)->SetActive(true);
    // Both bullets are active, so the pool adds a third copy and keeps it. The new copy arrives
    // inactive like the others and still has to be activated by the caller.
    auto* grown = pool->GetPooledObject(&bullet);
    EXPECT_EQ(pool->pools.at(&bullet).GOList.size(), 3u);
    EXPECT_FALSE(grown->activeSelf());
    EXPECT_EQ(grown->parent(), &pool->gameObject());
    pool->GetPooledObject(&impact)->SetActive(true);
    // Null has two causes, and callers must be ready for both: a pool that is used up and may not
    // grow, and a template that was never registered.
    EXPECT_EQ(pool->GetPooledObject(&impact), nullptr);
    EXPECT_EQ(pool->GetPooledObject(&never), nullptr);
}

TEST_F(PoolTest, TimedReturnDeactivatesLaterAndIgnoresDestroyedObjects) {
    auto* a = pool->GetPooledObject(&bullet);
    a->SetActive(true);
    pool->ReturnToPoolTimed(a, 1.0f);
    world.StepSeconds(0.9);
    EXPECT_TRUE(a->activeSelf());
    world.StepSeconds(0.1);
    EXPECT_FALSE(a->activeSelf());

    // Several returns wait at once; one whose object is gone meanwhile is skipped.
    auto& loose = engine::GameObject::Create("loose");
    auto* b = pool->GetPooledObject(&bullet);
    b->SetActive(true);
    pool->ReturnToPoolTimed(&loose, 0.5f);
    pool->ReturnToPoolTimed(b, 0.5f);
    // A null object is accepted and ignored, and it does not disturb the other returns that are
    // waiting at the same time.
    pool->ReturnToPoolTimed(nullptr, 1.0f);
    engine::Destroy(loose);
    world.StepSeconds(1.0);
    EXPECT_FALSE(b->activeSelf());
}

TEST_F(PoolTest, RuntimePoolsGoUnderTheGivenParent) {
    auto& holder = engine::GameObject::Create("Holder");
    pool->CreateObjectPool(&never, 2, false, &holder);
    // Registering a known template again changes neither the number of copies, nor the parent, nor
    // the permission to grow, so two and not nine copies remain.
    pool->CreateObjectPool(&never, 9, true, nullptr);  // already registered: nothing changes
    ASSERT_EQ(pool->pools.at(&never).GOList.size(), 2u);
    EXPECT_EQ(pool->pools.at(&never).GOList[0]->parent(), &holder);
    EXPECT_FALSE(pool->pools.at(&never).Info.shouldExpand);
}

TEST_F(PoolTest, GrowingAfterItsParentWasDestroyedPutsTheCopyUnderThePool) {
    auto& holder = engine::GameObject::Create("Holder");
    pool->CreateObjectPool(&never, 1, true, &holder);
    // The only copy hangs under the holder and is lost with it. The next request finds nothing
    // usable and has to grow, and the new copy falls back to the pool's own object as its parent.
    engine::Destroy(holder);
    world.StepFrame();
    auto* copy = pool->GetPooledObject(&never);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), &pool->gameObject());
}

TEST_F(PoolTest, ASecondPoolRemovesItselfWithAWarning) {
    auto& secondObject = engine::GameObject::Create("Second");
    auto& second = secondObject.AddComponent<ObjectPool>();
    second.itemsToPool = {{&impact, 3, true, nullptr}};
    // The handle can be asked after the component is gone, which the plain reference could not.
    // Only the component removes itself; its object survives and has received no copies.
    engine::Handle<ObjectPool> handle(second);
    world.StepFrame();
    EXPECT_EQ(secondObject.transform().childCount(), 0);
    EXPECT_TRUE(world.Logged("ObjectPooler Instance already exists"));
    EXPECT_FALSE(handle.valid());
    EXPECT_EQ(ObjectPool::SharedInstance(), pool);
}

}  // namespace
