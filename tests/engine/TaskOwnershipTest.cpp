#include <gtest/gtest.h>

#include <string>
#include <system_error>
#include <thread>

#include "engine/RoutineScheduler.h"
#include "engine/Task.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Task;
using engine::TaskCompletionSource;
using outpost::testing::TestWorld;

void ExpectCanceled(const Task<>& task, const std::string& why) {
    ASSERT_TRUE(task.IsCompleted());
    try {
        task.Result();
        ADD_FAILURE() << "no exception";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::errc::operation_canceled);
        EXPECT_EQ(std::string(e.what()).rfind(why, 0), 0u) << e.what();
    }
}

Task<> Unbound(Task<int> source, bool& resumed) {
    co_await source;
    resumed = true;
}

Task<> UnboundSleeper(bool& resumed) {
    co_await engine::WaitSeconds{0.5};
    resumed = true;
}

TEST(TaskAcrossRestart, NothingOfTheEndedEngineResumesInTheNextOne) {
    TestWorld world;
    TaskCompletionSource<int> source;
    bool awaited = false, slept = false, continued = false;
    Task<> awaiting = Unbound(source.task(), awaited);
    Task<> sleeping = UnboundSleeper(slept);
    source.task().ContinueWith([&](const int&) { continued = true; });
    world.Restart();
    source.SetResult(1);
    world.StepSeconds(1.0);
    EXPECT_FALSE(awaited);
    EXPECT_FALSE(slept);
    EXPECT_FALSE(continued);
    ExpectCanceled(awaiting, "engine stopped");
    ExpectCanceled(sleeping, "engine stopped");
}

TEST(TaskAcrossRestart, TasksOfTheNewEngineRun) {
    TestWorld world;
    world.Restart();
    TaskCompletionSource<int> source;
    bool awaited = false;
    Task<> awaiting = Unbound(source.task(), awaited);
    std::thread([&] { source.SetResult(1); }).join();
    world.StepFrame();
    EXPECT_TRUE(awaited);
}

}  // namespace
