/*
 * Checks what a handle reports once its target is destroyed, its slot reused or its engine gone,
 * and while another thread reads it as the object table grows. A handle is unbound, bound to a
 * live target or bound to one that is gone; get() gives null in the first and last case. The tests
 * destroy objects or a whole world, let that take effect, and then create new objects that could
 * be mistaken for the old ones.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Handle;
using outpost::testing::TestWorld;

struct Marker : engine::Component {};

// At most 8 bytes and no copy code of its own, so a handle cannot hold anything that needs
// counting or releasing.
static_assert(std::is_trivially_copyable_v<Handle<GameObject>> && sizeof(Handle<GameObject>) <= 2 * sizeof(std::uint32_t),
              "a handle copies like two integers");

TEST(Handle, ADestroyedTargetStaysGoneWhenANewObjectTakesItsSlot) {
    enum class Target { Object, Component };
    for (Target target : {Target::Object, Target::Component}) {
        SCOPED_TRACE(target == Target::Object ? "object" : "component");
        TestWorld world;
        auto& doomed = GameObject::Create("doomed");
        auto& marker = doomed.AddComponent<Marker>();
        Handle<engine::Object> gone = target == Target::Object ? Handle<engine::Object>(doomed) : Handle<engine::Object>(marker);
        // Read while the target is alive; after the frame below the handle leads nowhere.
        const std::uint64_t goneId = gone->instanceId();
        if (target == Target::Object) {
            engine::Destroy(doomed);
        } else {
            engine::Destroy(marker);
        }
        world.StepFrame();
        ASSERT_FALSE(gone.valid());

        // Freed slots are reused first: the newcomers sit where the dead ones were.
        std::vector<Handle<GameObject>> newcomers;
        // Newcomers bring both an object and a marker, so either kind of destroyed target can get
        // a successor in its slot.
        for (int i = 0; i < 8; ++i) newcomers.emplace_back(GameObject::Create("newcomer").AddComponent<Marker>().gameObject());
        EXPECT_FALSE(gone.valid());
        EXPECT_EQ(gone.get(), nullptr);
        for (auto& h : newcomers) {
            ASSERT_TRUE(h.valid());
            EXPECT_EQ(h->name(), "newcomer");
            EXPECT_NE(h->instanceId(), goneId);
            EXPECT_NE(h->GetComponent<Marker>()->instanceId(), goneId);
        }
    }
}

TEST(Handle, UnboundIsNotTheSameAsGone) {
    TestWorld world;
    // A handle made from a null pointer counts as unbound, like a default one.
    Handle<GameObject> unset, fromNull(static_cast<GameObject*>(nullptr));
    EXPECT_FALSE(unset.bound());
    EXPECT_FALSE(fromNull.bound());
    EXPECT_EQ(unset.get(), nullptr);

    auto& object = GameObject::Create("object");
    Handle<GameObject> held(object), copy = held;
    EXPECT_TRUE(held.bound());
    EXPECT_EQ(copy.get(), &object);
    EXPECT_TRUE(copy == held);
    engine::Destroy(object);
    world.StepFrame();
    // Destruction ends valid() but not bound(); it takes the reset() below to make the handle
    // unbound again.
    EXPECT_TRUE(held.bound());
    EXPECT_FALSE(held.valid());
    EXPECT_TRUE(held == unset);  // both lead nowhere now
    held.reset();
    EXPECT_FALSE(held.bound());
}

TEST(Handle, OutlivesItsEngineAndNeverReachesTheNextOnesObjects) {
    std::optional<TestWorld> first(std::in_place);
    Handle<GameObject> object(GameObject::Create("first"));
    Handle<Marker> component(object->AddComponent<Marker>());
    // Ends the first engine together with its objects. The second then makes 8 objects and 8
    // markers, none of which the old handles may find.
    first.reset();
    EXPECT_FALSE(object.valid());
    EXPECT_FALSE(component.valid());

    TestWorld second;
    for (int i = 0; i < 8; ++i) GameObject::Create("second").AddComponent<Marker>();
    EXPECT_EQ(object.get(), nullptr);
    EXPECT_EQ(component.get(), nullptr);
}

TEST(Handle, CheckedFromAnotherThreadWhileTheTableGrows) {
    TestWorld world;
    auto& watched = GameObject::Create("watched");
    const Handle<GameObject> handle(watched);
    std::atomic<bool> done{false};
    // Mismatches are counted here and checked on the main thread after the join.
    std::atomic<int> wrong{0};
    std::thread checker([&] {
        while (!done.load()) {
            if (handle.get() != &watched) wrong.fetch_add(1);
        }
    });
    // Enough objects for the table to add storage many times over, and some slots freed and reused.
    std::vector<GameObject*> made;
    for (int i = 0; i < 40000; ++i) made.push_back(&GameObject::Create("filler"));
    // Frees every second filler, 20000 in all, which makes room for the 20000 refills.
    for (std::size_t i = 0; i < made.size(); i += 2) engine::Destroy(*made[i]);
    world.StepFrame();
    for (int i = 0; i < 20000; ++i) GameObject::Create("refill");
    // Must come before the join, because the checker loops until it reads true.
    done.store(true);
    checker.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(HandleDeathTest, DereferencingOneWhoseTargetIsGoneStopsWithAClearMessage) {
#ifdef NDEBUG
    // The check behind the message is an assertion, so with NDEBUG there is no death to expect.
    GTEST_SKIP() << "assertions are compiled out";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Handle<Marker> gone;
    {
        // Gone with its world before the deaths: the child process each one re-runs this in
        // leaves nothing behind.
        TestWorld world;
        gone = GameObject::Create("doomed").AddComponent<Marker>();
    }
    ASSERT_FALSE(gone.valid());
    Handle<Marker> unbound;
    // A handle that never had a target stops with the same message as one whose target is gone,
    // through `->` and `*` alike.
    for (Handle<Marker>* handle : {&gone, &unbound}) {
        EXPECT_DEATH(static_cast<void>((*handle)->instanceId()), "Handle dereferenced after its target was destroyed");
        EXPECT_DEATH(static_cast<void>((**handle).instanceId()), "Handle dereferenced after its target was destroyed");
    }
#endif
}

}  // namespace
