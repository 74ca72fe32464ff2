/*
 * Checks how event channels and callback lists treat listeners that come, go or throw while they
 * are being called. A channel listener lives as long as its Subscription, whereas a callback list
 * holds its calls itself and can tie one to a game object. The tests record calls in local vectors
 * or counters captured by reference and compare them after raising. A TestWorld is present where a
 * test needs the log, game objects or the asset store.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/Callbacks.h"
#include "engine/Engine.h"
#include "engine/EventChannel.h"
#include "engine/GameObject.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::EventChannel;
using engine::Subscription;

TEST(EventChannel, CallsListenersInSubscriptionOrderWithTheArguments) {
    EventChannel<int, int> channel("pair");
    std::vector<int> calls;
    Subscription a = channel.Subscribe([&](int x, int y) { calls.push_back(x * 10 + y); });
    Subscription b = channel.Subscribe([&](int x, int) { calls.push_back(-x); });
    // 4 * 10 + 2 gives 42 from the first listener and -4 follows from the second; the swapped
    // order would fail the comparison.
    channel.Raise(4, 2);
    EXPECT_EQ(calls, (std::vector<int>{42, -4}));
}

TEST(EventChannel, SubscriptionEndsWithItsHandle) {
    EventChannel<> channel;
    int calls = 0;
    {
        Subscription s = channel.Subscribe([&] { ++calls; });
        channel.Raise();
        // The move hands the listener over: the second Raise still calls it once, and leaving the
        // scope ends it through `moved`. The third Raise adds nothing, so the count stays at 2.
        Subscription moved = std::move(s);
        channel.Raise();
    }
    channel.Raise();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(channel.subscriberCount(), 0u);
}

TEST(EventChannel, ListenerAddedDuringARaiseHearsOnlyTheNextOne) {
    EventChannel<> channel;
    std::vector<Subscription> later;
    int lateCalls = 0;
    // Each raise adds another listener, so the second raise calls the one from the first raise and
    // not the one it has just added, which leaves lateCalls at 1.
    Subscription s = channel.Subscribe([&] { later.push_back(channel.Subscribe([&] { ++lateCalls; })); });
    channel.Raise();
    EXPECT_EQ(lateCalls, 0);
    channel.Raise();
    EXPECT_EQ(lateCalls, 1);
}

TEST(EventChannel, ListenerRemovedDuringARaiseIsNotCalledLaterInIt) {
    EventChannel<> channel;
    // Optional so that the first listener can destroy the handle in mid-raise; listener 2 is then
    // skipped although it was subscribed when the raise began.
    std::optional<Subscription> second;
    std::vector<int> calls;
    Subscription first = channel.Subscribe([&] {
        calls.push_back(1);
        second.reset();
    });
    second = channel.Subscribe([&] { calls.push_back(2); });
    Subscription third = channel.Subscribe([&] { calls.push_back(3); });
    channel.Raise();
    channel.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 1, 3}));
}

TEST(EventChannel, ListenerMayUnsubscribeItselfAndRaiseAgain) {
    EventChannel<int> channel;
    std::vector<int> seen;
    // Declared before subscribing because the listener captures it and drops it from inside its
    // own call.
    Subscription self;
    self = channel.Subscribe([&](int v) {
        seen.push_back(v);
        // The next line still reads the captures, so the channel must keep a running listener
        // alive after its subscription ends.
        self.Reset();
        // The nested raise runs to its end first, without this listener, so 102 is noted before
        // the outer raise reaches the other listener with 101.
        if (v == 1) channel.Raise(2);
    });
    Subscription other = channel.Subscribe([&](int v) { seen.push_back(100 + v); });
    channel.Raise(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 102, 101}));
}

TEST(EventChannel, ThrowingListenerIsLoggedAndTheChannelStaysConsistent) {
    outpost::testing::TestWorld world;
    EventChannel<int> channel("Boom");
    std::vector<int> calls;
    std::optional<Subscription> leaving;
    std::optional<Subscription> joining;
    Subscription first = channel.Subscribe([&](int) { calls.push_back(1); });
    Subscription thrower = channel.Subscribe([&](int) {
        calls.push_back(2);
        throw std::runtime_error("bad listener");
    });
    leaving = channel.Subscribe([&](int) {
        calls.push_back(3);
        joining = channel.Subscribe([&](int) { calls.push_back(4); });
        leaving.reset();
    });
    channel.Raise(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(world.Logged("A listener of channel 'Boom' threw: bad listener"));
    // `first`, `thrower` and `joining` remain: the exception neither removed its listener nor kept
    // the later changes from taking effect.
    EXPECT_EQ(channel.subscriberCount(), 3u);
    calls.clear();
    channel.Raise(2);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 4}));
}

TEST(EventChannel, SubscriptionMayOutliveTheChannel) {
    Subscription s;
    {
        EventChannel<> channel;
        s = channel.Subscribe([] {});
    }
    EXPECT_FALSE(s.active());
    s.Reset();
}

TEST(EventChannel, AssetsWithTheSameNameAreTheSameChannel) {
    outpost::testing::TestWorld world;
    auto& a = world.engine().assets().Get<EventChannel<int>>("EnableMissionEvent");
    auto& b = world.engine().assets().Get<EventChannel<int>>("EnableMissionEvent");
    auto& c = world.engine().assets().Get<EventChannel<int>>("OtherEvent");
    EXPECT_EQ(&a, &b);
    EXPECT_NE(&a, &c);
    EXPECT_EQ(a.name(), "EnableMissionEvent");
}

TEST(EventChannel, AssetNameAskedForWithAnotherTypeIsAClearError) {
    outpost::testing::TestWorld world;
    auto& assets = world.engine().assets();
    assets.Get<EventChannel<int>>("MissionCompleted");
    try {
        assets.Get<EventChannel<>>("MissionCompleted");
        ADD_FAILURE() << "a second asset under the same name";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Asset 'MissionCompleted' is a engine::EventChannel<int>, asked for as a "
                               "engine::EventChannel<>");
    }
    // The failed request leaves the store with just the first asset.
    EXPECT_EQ(assets.size(), 1u);
}

TEST(Callbacks, SkipCallsBoundToDestroyedObjects) {
    outpost::testing::TestWorld world;
    auto& kept = engine::GameObject::Create("kept");
    auto& gone = engine::GameObject::Create("gone");
    std::vector<std::string> calls;
    engine::Callbacks callbacks;
    callbacks.Add(kept, [&] { calls.push_back("kept"); });
    callbacks.Add(gone, [&] { calls.push_back("gone"); });
    callbacks.Add([&] { calls.push_back("free"); });
    engine::Destroy(gone);
    // The frame lets the destruction take effect before the list is invoked.
    world.StepFrame();
    callbacks.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"kept", "free"}));
}

// A call that copies itself counts; invoking the list must not copy the calls it holds.
struct CopyCountingCall {
    int* copies;
    int* calls;
    CopyCountingCall(int* copiesMade, int* callsMade) : copies(copiesMade), calls(callsMade) {}
    CopyCountingCall(const CopyCountingCall& other) : copies(other.copies), calls(other.calls) { ++*copies; }
    // The declared copy constructor suppresses the implicit move; without this line moves would
    // count as copies.
    CopyCountingCall(CopyCountingCall&&) = default;
    void operator()() const { ++*calls; }
};

TEST(Callbacks, InvokingCopiesNoCall) {
    outpost::testing::TestWorld world;
    auto& target = engine::GameObject::Create("target");
    int copies = 0, calls = 0;
    engine::Callbacks callbacks;
    callbacks.Add(CopyCountingCall(&copies, &calls));
    callbacks.Add(target, CopyCountingCall(&copies, &calls));
    // Copies made while adding do not matter, so the count starts here: two calls invoked twice
    // give 4 calls and must give 0 copies.
    copies = 0;
    callbacks.Invoke();
    callbacks.Invoke();
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(copies, 0);
}

TEST(Callbacks, ACallThatThrowsIsLoggedAndTheLaterOnesStillRun) {
    outpost::testing::TestWorld world;
    std::vector<int> calls;
    engine::Callbacks callbacks;
    callbacks.Add([&] { calls.push_back(1); });
    callbacks.Add([] { throw std::runtime_error("broken binding"); });
    callbacks.Add([&] { calls.push_back(3); });
    callbacks.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    EXPECT_TRUE(world.Logged("A listener of a callback list threw: broken binding"));
}

TEST(Callbacks, ChangesDuringInvokeFollowTheChannelRules) {
    engine::Callbacks callbacks;
    std::vector<int> calls;
    callbacks.Add([&] {
        calls.push_back(1);
        // Clear removes the running call too, and the next line still uses its captures, so Invoke
        // has to keep it alive. The call added there waits for the next Invoke, and the cleared
        // second one is not reached.
        callbacks.Clear();
        callbacks.Add([&] { calls.push_back(4); });
    });
    callbacks.Add([&] { calls.push_back(2); });
    callbacks.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1}));
    EXPECT_EQ(callbacks.size(), 1u);
    callbacks.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 4}));
}

}  // namespace
