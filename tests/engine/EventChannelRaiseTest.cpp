/*
 * Checks what EventChannel does when its listeners subscribe, drop or raise again while a raise is
 * still running. The first test walks a table of moments at which a late listener is added and
 * dropped, the second drops a listener that is still waiting for its turn, and the third adds
 * enough listeners to make the list grow. Listeners reach the channel and the handles through
 * captures, so they change the very state the running raise is working on. Further raises then
 * show what lasted.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "engine/EventChannel.h"

namespace {

using engine::EventChannel;
using engine::Subscription;

/// Points inside one raise of a channel with two listeners, the first of which raises again.
enum class At { None, First, Nested, FirstAfterNested, Second };

// The two points say where the late listener comes and goes; None for unsubscribe keeps it to the
// end.
struct Case {
    const char* name;
    At subscribe;
    At unsubscribe;
};

TEST(EventChannelRaise, ListenerSubscribedAndDroppedInTheSameRaiseIsNeverCalledAndNotCounted) {
    const Case cases[] = {
        {"by the same call", At::First, At::First},
        {"by a later listener", At::First, At::Second},
        {"in a nested raise", At::Nested, At::Nested},
        {"in a nested raise, dropped after it", At::Nested, At::FirstAfterNested},
        {"before a nested raise, dropped in it", At::First, At::Nested},
        {"in a nested raise, dropped by a later listener", At::Nested, At::Second},
        {"and kept", At::First, At::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventChannel<int> channel;
        Subscription late;
        int lateCalls = 0;
        std::vector<std::size_t> counts;  // right after each subscribe and drop
        bool acting = true;  // only the first raise changes anything
        // Called at every point and runs whichever half of the case is due there. Subscribing is
        // tested first, so a case that names one point twice adds and then drops in a single call
        // and records {3, 2}.
        auto act = [&](At at) {
            if (!acting) return;
            if (c.subscribe == at) {
                late = channel.Subscribe([&](int) { ++lateCalls; });
                counts.push_back(channel.subscriberCount());
            }
            if (c.unsubscribe == at) {
                late.Reset();
                counts.push_back(channel.subscriberCount());
            }
        };
        const bool nests = c.subscribe == At::Nested || c.unsubscribe == At::Nested;
        // Depth 2 marks the nested raise, and returning there without raising again ends the
        // recursion. In the outer raise the points come as First, Nested, FirstAfterNested, and
        // then Second in the other listener.
        Subscription first = channel.Subscribe([&](int depth) {
            if (depth == 2) return act(At::Nested);
            act(At::First);
            if (nests) channel.Raise(2);
            act(At::FirstAfterNested);
        });
        Subscription second = channel.Subscribe([&](int depth) {
            if (depth == 1) act(At::Second);
        });

        channel.Raise(1);
        EXPECT_EQ(lateCalls, 0);
        const bool kept = c.unsubscribe == At::None;
        // Two standing listeners plus the late one give 3, and a drop has to show as 2 even in the
        // middle of a raise.
        EXPECT_EQ(counts, (kept ? std::vector<std::size_t>{3} : std::vector<std::size_t>{3, 2}));
        EXPECT_EQ(channel.subscriberCount(), kept ? 3u : 2u);
        EXPECT_EQ(late.active(), kept);

        // The kept case does not nest, so the raise below reaches its late listener exactly once.
        acting = false;
        channel.Raise(3);
        EXPECT_EQ(lateCalls, kept ? 1 : 0);
        EXPECT_EQ(channel.subscriberCount(), kept ? 3u : 2u);
    }
}

TEST(EventChannelRaise, ListenerDroppedDuringARaiseLeavesTheCountAtOnceAndForGood) {
    EventChannel<> channel;
    Subscription dropped;
    std::vector<std::size_t> counts;
    int droppedCalls = 0;
    // Subscribed ahead of the listener it drops, so the drop comes before that one's turn. Two
    // raises with two records each give the four entries.
    Subscription dropper = channel.Subscribe([&] {
        dropped.Reset();
        counts.push_back(channel.subscriberCount());
        dropped.Reset();  // a second drop of the same one changes nothing
        counts.push_back(channel.subscriberCount());
    });
    dropped = channel.Subscribe([&] { ++droppedCalls; });
    Subscription other = channel.Subscribe([] {});
    channel.Raise();
    channel.Raise();
    EXPECT_EQ(counts, (std::vector<std::size_t>{2, 2, 2, 2}));
    EXPECT_EQ(droppedCalls, 0);
    EXPECT_EQ(channel.subscriberCount(), 2u);
}

TEST(EventChannelRaise, ManySubscribedDuringARaiseHearOnlyTheNextOne) {
    struct State {
        EventChannel<> channel;
        std::vector<Subscription> added;
        int addedCalls = 0;
        int adderCalls = 0;
    } state;
    // One small capture, kept inside the listener list itself: enough additions to move that list
    // while this listener runs, and it reads its capture after them.
    Subscription adder = state.channel.Subscribe([s = &state] {
        // adderCalls is 0 only during the first run, so the second raise adds nobody and calls the
        // 64 once each.
        for (int i = 0; s->adderCalls == 0 && i < 64; ++i) {
            s->added.push_back(s->channel.Subscribe([s] { ++s->addedCalls; }));
        }
        ++s->adderCalls;
    });
    state.channel.Raise();
    EXPECT_EQ(state.addedCalls, 0);
    EXPECT_EQ(state.channel.subscriberCount(), 65u);
    state.channel.Raise();
    EXPECT_EQ(state.addedCalls, 64);
    EXPECT_EQ(state.adderCalls, 2);
    state.added.clear();
}

}  // namespace
