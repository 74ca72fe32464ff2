/*
 * Exercises the design event queue while consent stays undecided, so sent events must be held in
 * the preferences and not passed on. The fixture's two callbacks only count and record, which
 * shows whether something got through. Held() is static and reads back what is stored.
 */
#include "sdk/host/DesignEventQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Preferences.h"
#include "tests/support/TestWorld.h"

namespace {

using Nym::DesignEventQueue;
using Names = std::vector<std::string>;

// Without a framework there is no consent service, so nothing is ever decided.
struct DesignEventQueueUndecided : ::testing::Test {
    outpost::testing::TestWorld world;
    Names sent;
    int initialized = 0;
    DesignEventQueue queue{{[this] { ++initialized; }, [this](std::string_view name) { sent.emplace_back(name); }}};
};

TEST_F(DesignEventQueueUndecided, KeepsTheFirstEventsAndSaysOnceWhenItIsFull) {
    queue.Attach();
    queue.Initialize();
    // Sends 20 more than fit: indexes 0 to kMaxHeld - 1 are kept, the last 20 are dropped, and
    // those 20 drops together log one warning.
    for (std::size_t i = 0; i < DesignEventQueue::kMaxHeld + 20; ++i) queue.Send("MissionCompleted:" + std::to_string(i));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(initialized, 0);
    const Names held = DesignEventQueue::Held();
    ASSERT_EQ(held.size(), DesignEventQueue::kMaxHeld);
    EXPECT_EQ(held.front(), "MissionCompleted:0");
    EXPECT_EQ(held.back(), "MissionCompleted:" + std::to_string(DesignEventQueue::kMaxHeld - 1));
    int warnings = 0;
    for (const auto& line : world.log()) warnings += line.find("waiting for the analytics consent are dropped") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(DesignEventQueueUndecided, AnUnreadableStoredQueueIsDroppedWithAWarning) {
    for (const char* stored : {"not json", "[1,2]", "{\"a\":1}", "[[\"deep\"]]"}) {
        SCOPED_TRACE(stored);
        // Without this, the warning logged for the previous stored text would satisfy the check
        // below.
        world.ClearLog();
        engine::Preferences::SetString(DesignEventQueue::kHeldKey, stored);
        EXPECT_TRUE(DesignEventQueue::Held().empty());
        EXPECT_TRUE(world.Logged("the design events waiting for the analytics consent cannot be read; they are dropped"));
        queue.Send("AppLaunch");
        EXPECT_EQ(DesignEventQueue::Held(), Names{"AppLaunch"});
        engine::Preferences::DeleteKey(DesignEventQueue::kHeldKey);
    }
}

}  // namespace
