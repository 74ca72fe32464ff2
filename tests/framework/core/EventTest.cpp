/*
 * Pins down what an event owes its handlers when the set of subscriptions changes while a raise is
 * under way, first on one thread and then across several. The tests subscribe lambdas that write
 * to a local vector or atomic, raise, and compare what was recorded. A handler stays subscribed as
 * long as its Subscription handle lives; resetting or destroying the handle ends it. The lambdas
 * capture locals by reference, so the threaded tests join their threads before those locals go.
 */
#include "framework/core/Event.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

namespace {

// Raise(1) gives 1 from first and 11 from second; late was added during that raise and stays
// silent. Raise(2) gives 12 from second and 102 from late, as first is gone.
TEST(Event, HandlersAddedDuringARaiseFirstHearTheNextOne) {
    Talvik::Event<int> changed;
    std::vector<int> heard;
    engine::Subscription late;
    engine::Subscription first = changed.Subscribe([&](int v) {
        heard.push_back(v);
        first.Reset();  // drops itself
        // This still uses the captures after the handler dropped itself, so the event must keep a
        // running callable alive until it returns. The handle goes to a variable outside the
        // lambda; a local one would end the new subscription on return.
        late = changed.Subscribe([&](int w) { heard.push_back(100 + w); });
    });
    engine::Subscription second = changed.Subscribe([&](int v) { heard.push_back(10 + v); });
    changed.Raise(1);
    changed.Raise(2);
    EXPECT_EQ(heard, (std::vector<int>{1, 11, 12, 102}));
}

// An owner that dies with its subscription: under the address sanitizer a call into it after
// its destruction is a use after free, besides being counted.
struct Listener {
    explicit Listener(Talvik::Event<int>& event, std::vector<int>& heard)
        : subscription(event.Subscribe([this, &heard](int v) { heard.push_back(offset + v); })) {}
    // Declared before the subscription, so it is set before the handler can run and is destroyed
    // only after the subscription has ended.
    int offset = 10;
    engine::Subscription subscription;
};

TEST(Event, AHandlerWhoseOwnerAnEarlierHandlerDestroyedIsNotCalled) {
    Talvik::Event<int> changed;
    std::vector<int> heard;
    std::optional<Listener> owner;
    engine::Subscription destroyer = changed.Subscribe([&](int v) {
        heard.push_back(v);
        owner.reset();
    });
    // Filled after destroyer subscribed, so the listener comes later in the same raise. Built in
    // place because its handler captures this, which a move would leave pointing at the old
    // object.
    owner.emplace(changed, heard);
    engine::Subscription last = changed.Subscribe([&](int v) { heard.push_back(100 + v); });
    changed.Raise(1);
    changed.Raise(2);
    EXPECT_EQ(heard, (std::vector<int>{1, 101, 2, 102}));
    EXPECT_EQ(changed.Count(), 2u);
}

TEST(Event, AThrowingHandlerIsLoggedAndTheLaterOnesStillRun) {
    outpost::testing::TestWorld world;
    Talvik::Event<int> changed;
    std::vector<int> heard;
    engine::Subscription first = changed.Subscribe([&](int v) { heard.push_back(v); });
    engine::Subscription thrower = changed.Subscribe([](int) { throw std::runtime_error("handler failed"); });
    engine::Subscription last = changed.Subscribe([&](int v) { heard.push_back(10 + v); });
    EXPECT_NO_THROW(changed.Raise(1));
    EXPECT_EQ(heard, (std::vector<int>{1, 11}));
    EXPECT_TRUE(world.Logged("A listener of an event threw: handler failed"));
}

TEST(Event, SubscribingFromOtherThreadsWhileRaisingLosesNoHandler) {
    Talvik::Event<> changed;
    std::atomic<bool> stop{false};
    std::thread raiser([&] {
        while (!stop) changed.Raise();
    });
    std::vector<engine::Subscription> kept;
    std::vector<std::thread> subscribers;
    std::mutex keptMutex;
    for (int t = 0; t < 4; ++t)
        subscribers.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                // Ends with each pass, so handlers also leave during raises; only the other handle
                // is kept, which makes 4 threads * 50 passes = 200.
                auto transient = changed.Subscribe([] {});
                auto subscription = changed.Subscribe([] {});
                // Guards the vector only. Both Subscribe calls run outside the lock, so they
                // really compete with each other and with the raiser.
                std::lock_guard lock(keptMutex);
                kept.push_back(std::move(subscription));
            }
        });
    for (auto& s : subscribers) s.join();
    stop = true;
    raiser.join();
    EXPECT_EQ(changed.Count(), 200u);
    kept.clear();
    EXPECT_EQ(changed.Count(), 0u);
}

// Other threads come and go while the main thread raises; a handler must never run once the
// subscription that held it has been ended, wherever that happened.
TEST(Event, NoHandlerRunsAfterItsSubscriptionEndedOnAnotherThread) {
    Talvik::Event<int> changed;
    std::atomic<bool> stop{false};
    std::atomic<int> lateCalls{0};
    std::atomic<int> calls{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                // Shared with the handler, so a call that came too late would still read a live
                // flag and be counted.
                auto ended = std::make_shared<std::atomic<bool>>(false);
                engine::Subscription s = changed.Subscribe([&, ended](int) {
                    if (*ended) ++lateCalls;
                    ++calls;
                });
                std::this_thread::yield();
                // The flag is set only after Reset has returned. Set earlier, it would count calls
                // that were still allowed to finish.
                s.Reset();
                *ended = true;
            }
        });
    // Joining happens on a thread of its own, which leaves the main thread free to raise until the
    // last worker is done.
    std::thread stopper([&] {
        for (auto& w : workers) w.join();
        stop = true;
    });
    while (!stop) changed.Raise(1);
    stopper.join();
    EXPECT_EQ(lateCalls.load(), 0);
    EXPECT_EQ(changed.Count(), 0u);
}

TEST(Event, EndingASubscriptionWaitsForItsHandlerRunningOnAnotherThread) {
    Talvik::Event<> changed;
    std::atomic<bool> inside{false}, resetting{false}, finished{false};
    std::optional<engine::Subscription> subscription = changed.Subscribe([&] {
        inside = true;
        while (!resetting) std::this_thread::yield();
        for (int i = 0; i < 1000; ++i) std::this_thread::yield();  // a slow handler
        finished = true;
    });
    std::thread raiser([&] { changed.Raise(); });
    while (!inside) std::this_thread::yield();
    // Must come before the reset: the handler spins until this is true and the reset waits for the
    // handler, so the other order would hang.
    resetting = true;
    subscription.reset();
    EXPECT_TRUE(finished);  // the owner may be destroyed now
    raiser.join();
}

}  // namespace
