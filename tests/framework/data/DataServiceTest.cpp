/*
 * Follows a data container through its life: requested by the config, loaded one frame after the
 * start, changed in memory, saved to the preferences and read back after a restart. Start
 * configures and launches the service, and world.StepFrame() lets the pending load happen, so a
 * test that needs a loaded container calls both in that order. The remaining tests cover damaged,
 * too deeply nested and unnamed containers. Core is static, so Reset runs around each test and
 * also inside those that start the service more than once.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/Preferences.h"
#include "framework/core/Core.h"
#include "framework/data/DataService.h"
#include "tests/support/TestWorld.h"

namespace {

using Talvik::Core;
using Talvik::Data::DataService;
using Talvik::Data::IDataService;

class DataServiceTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        Core::ShutDown(true);
        Core::UninstallAll();
    }
    // The key is set before Initialize so that the service finds it when it starts. The returned
    // reference belongs to the installed service and must not be used after Reset.
    IDataService& Start(const std::string& key = "local") {
        Core::ReloadConfig();
        Core::Config().SetRaw("data", {{"defaultLocalContainerKey", key}});
        Core::Install<DataService>();
        Core::Initialize();
        return *Core::GetService<IDataService>();
    }
    outpost::testing::TestWorld world;
};

TEST_F(DataServiceTest, TheDefaultContainerLoadsInTheNextFrameAndAnnouncesIt) {
    IDataService& data = Start();
    std::vector<std::string> loaded;
    // Subscribed before the frame step, or the announcement would be missed. The handle has to be
    // kept, since dropping it ends the subscription.
    auto listening = data.ContainerInitialized().Subscribe([&](const std::string& key) { loaded.push_back(key); });
    EXPECT_FALSE(data.IsContainerInitialized("local"));
    EXPECT_FALSE(data.SetValue("local", "coins", 3));  // not loaded yet: refused, not lost later
    world.StepFrame();
    EXPECT_TRUE(data.IsContainerInitialized("local"));
    EXPECT_EQ(loaded, std::vector<std::string>{"local"});
    // The fallback -1 comes back, not 3, so the refused write was not queued for after the load.
    EXPECT_EQ(data.GetValue("local", "coins", -1), -1);
}

TEST_F(DataServiceTest, TypedValuesStayUnsavedUntilSavedAndThenSurviveARestart) {
    IDataService& data = Start();
    world.StepFrame();
    ASSERT_TRUE(data.SetValue("local", "coins", 3));
    ASSERT_TRUE(data.SetValue("local", "name", std::string("Ada")));
    EXPECT_EQ(data.GetValue("local", "coins", 0), 3);
    EXPECT_EQ(data.GetValue<std::string>("local", "coins", "wrong type"), "wrong type");
    // SetValue changes memory only; the preference key, the container's name behind a fixed
    // prefix, appears with the save.
    EXPECT_FALSE(engine::Preferences::HasKey("data_container_local"));

    // Starts without a value, so a callback that never ran differs from one that reported failure.
    // It is checked right after the call, which requires the callback to run before SaveContainer
    // returns.
    std::optional<bool> saved;
    data.SaveContainer("local", [&](bool ok) { saved = ok; });
    EXPECT_EQ(saved, true);

    // Ends the service before the world restarts; from here on the reference data is dead and only
    // again may be used.
    Reset();
    world.Restart();
    IDataService& again = Start();
    world.StepFrame();
    EXPECT_EQ(again.GetValue("local", "coins", 0), 3);
    EXPECT_EQ(again.GetValue<std::string>("local", "name", ""), "Ada");
}

TEST_F(DataServiceTest, SavingAContainerThatIsNotLoadedFails) {
    IDataService& data = Start();
    std::optional<bool> saved;
    data.SaveContainer("elsewhere", [&](bool ok) { saved = ok; });
    EXPECT_EQ(saved, false);
}

TEST_F(DataServiceTest, ADamagedContainerStartsEmpty) {
    // An array that is never closed, so it does not parse. It is stored before the service starts,
    // ready for the first load.
    engine::Preferences::SetString("data_container_local", "[1, 2");
    IDataService& data = Start();
    world.StepFrame();
    EXPECT_TRUE(data.IsContainerInitialized("local"));
    EXPECT_EQ(data.GetValue("local", "coins", 0), 0);
    EXPECT_TRUE(world.Logged("[Data] Container 'local' holds no readable data; it starts empty"));
}

TEST_F(DataServiceTest, AContainerIsReadUpToItsDepthLimitAndStartsEmptyPastIt) {
    // The cases below are built around 64, so changing the limit stops the build here until they
    // are adapted.
    static_assert(DataService::kMaxJsonDepth == 64);
    struct Case {
        std::size_t depth;
        int coins;  // what the container holds once loaded
    };
    // With depth 64 the object and 63 nested arrays just fit and coins reads 5. Depth 65 has 64
    // arrays, one level too many, so the whole container is dropped and coins falls back to 0. The
    // last case must be refused in the same way, however deep it goes.
    for (const Case& c : {Case{64, 5}, Case{65, 0}, Case{100000, 0}}) {
        Reset();
        // Without this, the message logged for one case would still be found when the next is
        // checked.
        world.ClearLog();
        // The container is the first level; an unknown member pads it.
        engine::Preferences::SetString("data_container_local", R"({"coins": 5, "padding": )" + std::string(c.depth - 1, '[') +
                                                                   std::string(c.depth - 1, ']') + "}");
        IDataService& data = Start();
        world.StepFrame();
        ASSERT_TRUE(data.IsContainerInitialized("local")) << c.depth;
        EXPECT_EQ(data.GetValue("local", "coins", 0), c.coins) << c.depth;
        EXPECT_EQ(world.Logged("[Data] Container 'local' holds no readable data; it starts empty"), c.coins == 0) << c.depth;
    }
}

TEST_F(DataServiceTest, AnEmptyDefaultKeyLoadsNoContainer) {
    IDataService& data = Start("");
    world.StepFrame();
    EXPECT_EQ(data.DefaultLocalContainerKey(), "");
    EXPECT_FALSE(data.IsContainerInitialized(""));
}

}  // namespace
