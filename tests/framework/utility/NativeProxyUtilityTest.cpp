/*
 * Checks that a named receiver component is created once, found again by name, and replaced after
 * removal. Each test builds its own world and compares receivers by address.
 */
#include "framework/utility/NativeProxyUtility.h"

#include <gtest/gtest.h>

#include "engine/Component.h"
#include "tests/support/TestWorld.h"

namespace {

using Talvik::Utility::NativeProxyUtility;

class Receiver : public engine::Component {};

TEST(NativeProxyUtility, GetsOrAddsOneReceiverByNameThatSurvivesSceneLoads) {
    outpost::testing::TestWorld world;
    Receiver& first = NativeProxyUtility::GetOrAddReceiver<Receiver>("native_receiver");
    Receiver& again = NativeProxyUtility::GetOrAddReceiver<Receiver>("native_receiver");
    EXPECT_EQ(&first, &again);
    EXPECT_NE(&first.gameObject().scene(), &world.scene());  // kept apart from the active scene
}

TEST(NativeProxyUtility, AReceiverAskedForRightAfterItsRemovalIsANewOne) {
    outpost::testing::TestWorld world;
    Receiver& old = NativeProxyUtility::GetOrAddReceiver<Receiver>("native_receiver");
    NativeProxyUtility::RemoveReceiver("native_receiver");
    // The removed receiver still exists until the end of the frame, so a lookup by name alone
    // could hand it back. As both are alive here, their addresses cannot coincide by reuse of
    // memory.
    Receiver& fresh = NativeProxyUtility::GetOrAddReceiver<Receiver>("native_receiver");
    EXPECT_NE(&old, &fresh);
    world.StepFrame();  // the old one is destroyed at the end of the frame
    ASSERT_NE(engine::GameObject::Find("native_receiver"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("native_receiver")->GetComponent<Receiver>(), &fresh);
}

}  // namespace
