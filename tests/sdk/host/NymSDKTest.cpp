#include <gtest/gtest.h>

#include <memory>

#include "engine/GameObject.h"
#include "sdk/host/NymSDK.h"
#include "tests/support/TestWorld.h"

namespace {

using outpost::testing::TestWorld;

TEST(NymSDKHost, ADestroyedFacadeStaysGoneInItsEngineAndANewEngineStartsAFreshOne) {
    auto world = std::make_unique<TestWorld>();
    Nym::NymSDK* first = Nym::NymSDK::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Nym::NymSDK::Instance(), first);
    engine::Destroy(first->gameObject());
    world->StepFrame();
    EXPECT_TRUE(Nym::NymSDK::WasDestroyed());
    EXPECT_EQ(Nym::NymSDK::Instance(), nullptr);

    world.reset();
    world = std::make_unique<TestWorld>();
    EXPECT_FALSE(Nym::NymSDK::WasDestroyed());
    Nym::NymSDK* second = Nym::NymSDK::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(engine::GameObject::Find("NymSDK"), &second->gameObject());
}

}  // namespace
