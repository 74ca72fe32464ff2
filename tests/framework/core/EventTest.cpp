/*
 * Checks an event whose handler list changes while it is being raised, first from inside a handler
 * and then from other threads. A handler stays registered as long as its Subscription object
 * lives, so the tests steer the list by resetting, keeping or clearing those objects.
 */
#include "framework/core/Event.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(Event, HandlersAddedOrDroppedDuringARaiseTakeEffectFromTheNextRaise) {
    Talvik::Event<int> changed;
    std::vector<int> heard;
    engine::Subscription late;
    engine::Subscription first = changed.Subscribe([&](int v) {
        heard.push_back(v);
        first.Reset();  // drops itself
        late = changed.Subscribe([&](int w) { heard.push_back(100 + w); });
    });
    engine::Subscription second = changed.Subscribe([&](int v) { heard.push_back(10 + v); });
    changed.Raise(1);
    changed.Raise(2);
    // Raise(1) gives 1 and 11; the handler added during it stays silent. Raise(2) gives 12 from
    // second and 102 from late, while first is gone.
    EXPECT_EQ(heard, (std::vector<int>{1, 11, 12, 102}));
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
                // This one is dropped at the end of each pass, so adds and removals both overlap
                // the raises. Only the other is kept: 4 threads times 50 passes leave 200.
                auto transient = changed.Subscribe([] {});
                auto subscription = changed.Subscribe([] {});
                std::lock_guard lock(keptMutex);
                kept.push_back(std::move(subscription));
            }
        });
    for (auto& s : subscribers) s.join();
    // The raiser is stopped after the subscribers have been joined, so it keeps raising for as
    // long as they change the list.
    stop = true;
    raiser.join();
    EXPECT_EQ(changed.Count(), 200u);
    kept.clear();
    EXPECT_EQ(changed.Count(), 0u);
}

}  // namespace
