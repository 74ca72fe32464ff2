#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RoutineScheduler.h"
#include "engine/Task.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Task;
using engine::TaskCompletionSource;
using outpost::testing::TestWorld;

Task<int> AddLater(Task<int> a, int b) {
    int value = co_await a;
    co_await engine::WaitSeconds{1.0};
    co_return value + b;
}

TEST(Task, CompletionOnTheMainThreadResumesAtOnce) {
    TestWorld world;
    TaskCompletionSource<int> source;
    Task<int> sum = AddLater(source.task(), 2);
    EXPECT_FALSE(sum.IsCompleted());
    source.SetResult(40);
    EXPECT_FALSE(source.TrySetResult(1));
    world.StepSeconds(1.0);
    ASSERT_TRUE(sum.IsCompleted());
    EXPECT_EQ(sum.Result(), 42);
}

TEST(Task, CompletionFromAnotherThreadResumesOnTheMainThreadNextFrame) {
    TestWorld world;
    TaskCompletionSource<int> source;
    std::thread::id resumedOn;
    bool done = false;
    source.task().ContinueWith([&](const int& v) {
        resumedOn = std::this_thread::get_id();
        done = v == 5;
    });
    std::thread([&] { source.SetResult(5); }).join();
    EXPECT_FALSE(done);
    world.StepFrame();
    EXPECT_TRUE(done);
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

struct Awaiter : engine::Component {
    int result = 0;
    engine::Routine Await(Task<int> t) { result = co_await t; }
};

TEST(Task, RoutineStoppedWhileAwaitingIsNotResumed) {
    TestWorld world;
    auto& a = engine::GameObject::Create("a").AddComponent<Awaiter>();
    TaskCompletionSource<int> first, second;
    a.StartRoutine("first", a.Await(first.task()));
    a.StartRoutine("second", a.Await(second.task()));
    a.StopRoutine("first");
    first.SetResult(1);
    second.SetResult(2);
    EXPECT_EQ(a.result, 2);
}

TEST(Task, VoidTasksComplete) {
    TestWorld world;
    TaskCompletionSource<> source;
    auto waiter = [](Task<> t, bool& flag) -> Task<> {
        co_await t;
        flag = true;
    };
    bool flag = false;
    Task<> t = waiter(source.task(), flag);
    source.SetResult();
    EXPECT_TRUE(flag);
    EXPECT_TRUE(t.IsCompleted());
}

}  // namespace
