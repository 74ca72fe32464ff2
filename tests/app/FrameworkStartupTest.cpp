/*
 * Takes the framework through load and quit inside a TestWorld and checks its services, its host
 * object and the language of the game texts. Each test makes the world first, then calls
 * OnApplicationLoad, and steps one more frame after OnApplicationQuit so that the shutdown can
 * finish.
 */
#include <gtest/gtest.h>

#include "app/FrameworkStartup.h"
#include "engine/GameObject.h"
#include "framework/core/Core.h"
#include "framework/data/IDataService.h"
#include "framework/utility/FrameHostService.h"
#include "framework/utility/ThreadUtility.h"
#include "game/presentation/XLocalization.h"
#include "platform/plugins/LocalePlugin.h"
#include "sdk/privacy/IConsentService.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(FrameworkStartup, BringsTheFrameworkUpWithTheGameAndDownAtQuit) {
    outpost::testing::TestWorld world;
    outpost::FrameworkStartup::OnApplicationLoad();
    EXPECT_TRUE(Talvik::Core::IsInitialized());
    ASSERT_NE(Talvik::Core::GetService<Talvik::Utility::FrameHostService>(), nullptr);
    // Registered beside their classes; nothing in the program names them.
    EXPECT_NE(Talvik::Core::GetService<Talvik::Privacy::IConsentService>(), nullptr);
    EXPECT_NE(Talvik::Core::GetService<Talvik::Data::IDataService>(), nullptr);
    EXPECT_NE(engine::GameObject::Find(Talvik::Utility::FrameHostService::kHostObjectName), nullptr);
    world.StepFrame();
    EXPECT_TRUE(Talvik::Utility::ThreadUtility::IsMainThread());

    outpost::FrameworkStartup::OnApplicationQuit();
    world.StepFrame();
    EXPECT_FALSE(Talvik::Core::IsInitialized());
    EXPECT_EQ(engine::GameObject::Find(Talvik::Utility::FrameHostService::kHostObjectName), nullptr);
}

TEST(FrameworkStartup, TheGameTextsFollowTheDeviceLanguage) {
    struct Case {
        const char* language;
        const char* caption;
    };
    // The code qq expects the same caption as en, so a language without texts of its own falls
    // back to English.
    for (const Case c : {Case{"de", "Belohnung"}, Case{"en", "Reward"}, Case{"qq", "Reward"}}) {
        outpost::testing::TestWorld world;
        {
            // The device lives only in this block, so the language has to be taken during
            // OnApplicationLoad; the lookup below runs when it is gone.
            platform::LocalePlugin device(platform::LocalePlugin::DeviceLocale{c.language, ""});
            outpost::FrameworkStartup::OnApplicationLoad();
        }
        auto& asking = engine::GameObject::Create("Caption");
        EXPECT_EQ(outpost::XLocalization::Get(asking, "RewardCaption"), c.caption) << c.language;
        outpost::FrameworkStartup::OnApplicationQuit();
        world.StepFrame();
    }
    // The text source is static and would otherwise carry over into tests that run later in the
    // process.
    outpost::XLocalization::SetSource({});
}

}  // namespace
