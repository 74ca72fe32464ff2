/*
 * Follows one event through a connected SDK and a second one sent after disconnecting, which must
 * show up in the log instead.
 */
#include "game/state/DesignEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/analytics/DesignEventSdk.h"
#include "tests/support/TestWorld.h"

namespace {

using outpost::DesignEvents;
using Names = std::vector<std::string>;

TEST(DesignEvents, ReachTheConnectedSdkAndAreLoggedAsDroppedWhenNoneIs) {
    outpost::testing::TestWorld world;
    // The SDK is reached through static calls, so names recorded earlier in the process would
    // break the exact list comparisons below.
    platform::DesignEventSdk::Reset();

    DesignEvents::Initialize();
    DesignEvents::Send("AppLaunch");
    EXPECT_TRUE(platform::DesignEventSdk::IsInitialized());
    EXPECT_EQ(platform::DesignEventSdk::EventNames(), Names{"AppLaunch"});

    DesignEvents::Disconnect();
    DesignEvents::Send("MissionCompleted:3");
    EXPECT_EQ(platform::DesignEventSdk::EventNames(), Names{"AppLaunch"});
    EXPECT_TRUE(world.Logged("design event \"MissionCompleted:3\" dropped: no analytics SDK connected"));
}

}  // namespace
