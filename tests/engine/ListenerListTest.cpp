#include "engine/ListenerList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/Subscription.h"

namespace {

using engine::ListenerList;
using engine::ListenerThreads;

// The rules hold whichever threads a list admits.
template <class List>
class ListenerListRules : public ::testing::Test {};
using Lists = ::testing::Types<ListenerList<void(int)>, ListenerList<void(int), ListenerThreads::Any>>;
TYPED_TEST_SUITE(ListenerListRules, Lists);

// Removals sweep tombstones away in bulk and free slots are reused: the raise order must still
// be the subscription order, and the count the number of listeners left.
TYPED_TEST(ListenerListRules, KeepsSubscriptionOrderThroughRandomRemovalsAndReusedSlots) {
    for (unsigned seed : {1u, 2u, 3u}) {
        TypeParam list("test");
        std::mt19937 random(seed);
        struct Live {
            std::uint64_t id;
            int value;
        };
        std::vector<Live> model;
        std::vector<int> heard;
        int next = 0;
        for (int step = 0; step < 3000; ++step) {
            const auto roll = random() % 10;
            if (roll < 5 || model.empty()) {
                const int value = next++;
                model.push_back({list.Add([&heard, value](int) { heard.push_back(value); }), value});
            } else if (roll < 9) {
                const auto at = random() % model.size();
                list.Unsubscribe(model[at].id);
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
            } else {
                heard.clear();
                int unused = 0;
                list.Raise(unused);
                std::vector<int> expected;
                for (const auto& live : model) expected.push_back(live.value);
                ASSERT_EQ(heard, expected) << "seed " << seed << ", step " << step;
            }
            ASSERT_EQ(list.Count(), model.size());
        }
    }
}

TYPED_TEST(ListenerListRules, AnIdWhoseSlotWasReusedRemovesNothing) {
    TypeParam list("test");
    std::vector<int> heard;
    const auto gone = list.Add([&](int v) { heard.push_back(v); });
    list.Unsubscribe(gone);
    const auto reusing = list.Add([&](int v) { heard.push_back(10 + v); });
    list.Unsubscribe(gone);
    list.Unsubscribe(0);
    int one = 1;
    list.Raise(one);
    EXPECT_EQ(heard, (std::vector<int>{11}));
    EXPECT_EQ(list.Count(), 1u);
    list.Unsubscribe(reusing);
    EXPECT_EQ(list.Count(), 0u);
}

// Under the address sanitizer a listener destroyed while it runs is a use after free.
TYPED_TEST(ListenerListRules, AListenerRemovingItselfFinishesWithWhatItHolds) {
    TypeParam list("test");
    std::uint64_t self = 0;
    std::string finished;
    auto text = std::make_shared<std::string>("still here");
    self = list.Add([&, text](int) {
        list.Unsubscribe(self);
        list.Clear();
        finished = *text;
    });
    text.reset();
    int unused = 0;
    list.Raise(unused);
    EXPECT_EQ(finished, "still here");
    EXPECT_EQ(list.Count(), 0u);
}

TYPED_TEST(ListenerListRules, RemovingAListenerOutsideARaiseLetsGoOfWhatItHolds) {
    TypeParam list("test");
    auto held = std::make_shared<int>(1);
    std::weak_ptr<int> watch = held;
    const auto id = list.Add([held](int) {});
    held.reset();
    std::vector<std::uint64_t> others;
    for (int i = 0; i < 3; ++i) others.push_back(list.Add([](int) {}));  // no sweep is due yet
    list.Unsubscribe(id);
    EXPECT_TRUE(watch.expired());
}

// A listener may hold the subscription of another listener of the same list (an owner holding
// both); letting go of it removes that listener from inside the list's own bookkeeping.
TYPED_TEST(ListenerListRules, AListenerWhoseCapturesRemoveAnotherOneCanBeRemoved) {
    auto list = std::make_shared<TypeParam>("test");
    std::vector<int> heard;
    engine::Subscription other(list, list->Add([&](int v) { heard.push_back(v); }));
    auto owner = std::make_shared<engine::Subscription>(std::move(other));
    engine::Subscription holder(list, list->Add([owner](int) {}));
    owner.reset();
    holder.Reset();
    int two = 2;
    list->Raise(two);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(list->Count(), 0u);
}

TYPED_TEST(ListenerListRules, ListenersClearedDuringARaiseAreNotCalledAndNewOnesWaitForTheNext) {
    TypeParam list("test");
    std::vector<int> heard;
    std::vector<std::uint64_t> added;
    list.Add([&](int v) {
        heard.push_back(v);
        if (v == 1) {
            list.Clear();
            added.push_back(list.Add([&](int w) { heard.push_back(100 + w); }));
        }
    });
    list.Add([&](int v) { heard.push_back(10 + v); });
    int one = 1, two = 2;
    list.Raise(one);
    list.Raise(two);
    EXPECT_EQ(heard, (std::vector<int>{1, 102}));
}

}  // namespace
