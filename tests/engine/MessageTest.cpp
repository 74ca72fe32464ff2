/*
 * Checks that a message sent to an object by name reaches the handler its component registered,
 * and that one which cannot be delivered is logged. Sending only queues the message; the next
 * StepFrame delivers it, which lets other threads send.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "tests/support/TestWorld.h"

namespace {

struct Receiver : engine::Component {
    std::vector<std::string> got;
    std::thread::id thread;
    void Awake() override {
        RegisterMessageHandler("OnFetchSucceeded", [this](const std::string& arg) {
            got.push_back(arg);
            // The handler runs on the delivering thread, so this id shows where delivery took
            // place.
            thread = std::this_thread::get_id();
        });
    }
};

TEST(Messages, SentFromAnyThreadAreDeliveredOnTheMainThreadInOrder) {
    outpost::testing::TestWorld world;
    auto& r = engine::GameObject::Create("RemoteConfig").AddComponent<Receiver>();
    std::thread([&] {
        world.engine().SendMessage("RemoteConfig", "OnFetchSucceeded", "one");
        world.engine().SendMessage("RemoteConfig", "OnFetchSucceeded", "two");
    }).join();
    // The sender has already been joined, so an empty list means that delivery waits for the frame
    // and is not merely late.
    EXPECT_TRUE(r.got.empty());
    world.StepFrame();
    EXPECT_EQ(r.got, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(r.thread, std::this_thread::get_id());
}

TEST(Messages, UnknownTargetsAndMessagesAreReported) {
    outpost::testing::TestWorld world;
    engine::GameObject::Create("RemoteConfig").AddComponent<Receiver>();
    // The two failures differ: here no object has the name, below the object exists but has no
    // handler for the message.
    world.engine().SendMessage("Nobody", "OnFetchSucceeded");
    world.engine().SendMessage("RemoteConfig", "OnSomethingElse");
    world.StepFrame();
    EXPECT_TRUE(world.Logged("SendMessage OnFetchSucceeded: no object named Nobody"));
    EXPECT_TRUE(world.Logged("SendMessage OnSomethingElse has no receiver!"));
}

}  // namespace
