/*
 * Checks when and where a suspended Task continues. A result set between frames or on another
 * thread resumes its awaiters on the main thread in the next frame; one set inside a hook resumes
 * them later in that same frame, after the hook has returned. Some tests have hooks and coroutines
 * write to the vector behind `phases` and compare the order of its lines. Others cover stopped
 * routines and tasks without a value.
 */
#include <gtest/gtest.h>

#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RoutineScheduler.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Task;
using engine::TaskCompletionSource;
using outpost::testing::TestWorld;

Task<int> AddLater(Task<int> a, int b) {
    int value = co_await a;
    // Starts counting when `a` has resumed the task, not when the task was made.
    co_await engine::WaitSeconds{1.0};
    co_return value + b;
}

TEST(Task, CompletionBetweenFramesResumesAtTheStartOfTheNextFrame) {
    TestWorld world;
    TaskCompletionSource<int> source;
    Task<int> sum = AddLater(source.task(), 2);
    EXPECT_FALSE(sum.IsCompleted());
    source.SetResult(40);
    // A second result is refused and the first is kept: the sum below is 40 + 2, where 1 would
    // have given 3.
    EXPECT_FALSE(source.TrySetResult(1));
    world.StepSeconds(1.0);
    EXPECT_FALSE(sum.IsCompleted());  // its one-second wait began in frame 1, at the resume
    world.StepFrame();
    ASSERT_TRUE(sum.IsCompleted());
    EXPECT_EQ(sum.Result(), 42);
}

// Points to the running test's vector. The hooks and coroutines below write through it without a
// null check, so it must be set before the first frame in which they run and cleared only after
// the last.
std::vector<std::string>* phases = nullptr;

/// Completes `source` from the hook named by `completeIn`, noting the hooks around it.
struct Completer : engine::Component {
    TaskCompletionSource<int>* source = nullptr;
    std::string completeIn;
    void Hook(const std::string& hook) {
        if (hook != completeIn || !source) return;
        phases->push_back(hook + " completes");
        // Clears `source` before completing it, so that a hook that runs again can't complete it
        // twice. The lines noted before and after show whether the awaiter ran inside SetResult.
        std::exchange(source, nullptr)->SetResult(1);
        phases->push_back(hook + " returns");
    }
    void FixedUpdate() override { Hook("FixedUpdate"); }
    void Update() override { Hook("Update"); }
    void LateUpdate() override {
        Hook("LateUpdate");
        // Noted in every frame whichever hook completes, as a mark against which the place of the
        // resume can be read.
        phases->push_back("LateUpdate");
    }
};

Task<> NoteWhenDone(Task<int> t) {
    co_await t;
    phases->push_back("resumed@" + std::to_string(engine::Time::frameCount()));
}

TEST(Task, CompletionOnTheMainThreadResumesTheAwaiterAfterTheCompletingHookNotInsideIt) {
    for (const char* hook : {"FixedUpdate", "Update", "LateUpdate"}) {
        SCOPED_TRACE(hook);
        TestWorld world;
        std::vector<std::string> seen;
        phases = &seen;
        auto& completer = engine::GameObject::Create("c").AddComponent<Completer>();
        // Frame 1 gets the component going without a source. The "LateUpdate" it notes is cleared
        // before frame 2, which is the one compared.
        world.engine().Tick(0.02);
        TaskCompletionSource<int> source;
        completer.source = &source;
        completer.completeIn = hook;
        Task<> done = NoteWhenDone(source.task());
        seen.clear();
        world.engine().Tick(0.02);
        phases = nullptr;
        const std::string h = hook;
        std::vector<std::string> expected{h + " completes", h + " returns", "resumed@2", "LateUpdate"};
        // When LateUpdate itself completes the source, the resume comes after that hook has
        // finished, yet still in frame 2.
        if (h == "LateUpdate") expected = {h + " completes", h + " returns", "LateUpdate", "resumed@2"};
        EXPECT_EQ(seen, expected);
    }
}

constexpr double kShortWait = 0.05;

/// Waits under a BoundTo owner, so that destroying the owner abandons it when the wait is due.
Task<int> BoundWait(const engine::Object& owner) {
    co_await engine::BoundTo{owner};
    co_await engine::WaitSeconds{kShortWait};
    // Not reached when the owner is gone by the time the wait is due.
    co_return 1;
}

Task<> NoteOutcome(Task<int> t) {
    try {
        co_await t;
    } catch (const std::system_error&) {
        // Noted for a cancellation only; a normal result would leave no line and fail the
        // comparison.
        phases->push_back("awaiter canceled");
    }
}

struct WaitNoter : engine::Component {
    engine::Routine NoteAfterTheWait() {
        co_await engine::WaitSeconds{kShortWait};
        phases->push_back("next waiter");
    }
};

TEST(Task, AbandonedTaskResumesItsAwaitersAfterTheWaitersOfThatPhaseNotFromItsFrame) {
    TestWorld world;
    std::vector<std::string> seen;
    phases = &seen;
    auto& owner = engine::GameObject::Create("owner");
    auto& noter = engine::GameObject::Create("noter").AddComponent<WaitNoter>();
    world.StepFrame();
    Task<> awaiter = NoteOutcome(BoundWait(owner));
    noter.StartRoutine("note", noter.NoteAfterTheWait());  // due with the task, behind it
    engine::Destroy(owner);
    // Goes slightly past the wait, so that both waiters come due within these steps.
    world.StepSeconds(kShortWait + 0.01);
    phases = nullptr;
    // The abandoned task is ahead of the routine in the queue, yet its awaiter is noted last: the
    // cancellation is delivered once the waiters of that phase have had their turn.
    EXPECT_EQ(seen, (std::vector<std::string>{"next waiter", "awaiter canceled"}));
    EXPECT_TRUE(awaiter.IsCompleted());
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
    // The worker has been joined, so the result is set; the continuation is still waiting for the
    // main thread's next frame.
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
    // Picks the routine by the name given to StartRoutine, so the second one on the same component
    // goes on waiting.
    a.StopRoutine("first");
    first.SetResult(1);
    second.SetResult(2);
    world.StepFrame();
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
    world.StepFrame();
    EXPECT_TRUE(flag);
    EXPECT_TRUE(t.IsCompleted());
}

}  // namespace
