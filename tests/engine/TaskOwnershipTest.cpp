/*
 * Checks that a task bound to an owner is abandoned once that owner is destroyed, and that tasks
 * of an ended engine don't carry on in the next one. BoundTask runs Fetcher::Fetch through four
 * ways of waiting, with the owner alive or destroyed. An abandoned task completes with
 * operation_canceled, which ExpectCanceled or an awaiting task then reads. The last tests restart
 * the engine, once with unbound tasks still waiting and once before a new task is made.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <system_error>
#include <thread>
#include <tuple>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/RoutineScheduler.h"
#include "engine/Task.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Task;
using engine::TaskCompletionSource;
using outpost::testing::TestWorld;

/// How the task waits, and so which path resumes it.
enum class Wait { SourceOnMainThread, SourceOnWorker, Seconds, Until };

const char* Name(Wait w) {
    switch (w) {
        case Wait::SourceOnMainThread: return "SourceOnMainThread";
        case Wait::SourceOnWorker: return "SourceOnWorker";
        case Wait::Seconds: return "Seconds";
        case Wait::Until: return "Until";
    }
    return "?";
}

struct Fetcher : engine::Component {
    int value = 0;
    bool ready = false;

    // Writes through `this` after every wait: resuming it after the owner is gone is a
    // use-after-free.
    Task<> Fetch(Wait how, Task<int> source, bool& resumed) {
        // Done before the first wait, because the owner may be destroyed during it.
        co_await engine::BoundTo{*this};
        switch (how) {
            case Wait::SourceOnMainThread:
            case Wait::SourceOnWorker: value = co_await source; break;
            case Wait::Seconds: co_await engine::WaitSeconds{1.0}; break;
            // The predicate reads `ready` through `this`, so it depends on the component being
            // alive just as the code after the wait does.
            case Wait::Until: co_await engine::WaitUntil{[this] { return ready; }}; break;
        }
        // Refers to a variable of the test, not of the component, so it can still be read after
        // the owner is gone.
        resumed = true;
        // Shows which path ran: 41 from a source becomes 42, while the other two waits leave 0 + 1
        // = 1.
        value += 1;
    }
};

void ExpectCanceled(const Task<>& task, const std::string& why) {
    ASSERT_TRUE(task.IsCompleted());
    try {
        task.Result();
        ADD_FAILURE() << "no exception";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::errc::operation_canceled);
        // A prefix match, because std::system_error adds the text of its error code after the
        // message it was given.
        EXPECT_EQ(std::string(e.what()).rfind(why, 0), 0u) << e.what();
    }
}

class BoundTask : public ::testing::TestWithParam<std::tuple<Wait, bool>> {
protected:
    TestWorld world;
    Fetcher& fetcher = engine::GameObject::Create("fetcher").AddComponent<Fetcher>();
    TaskCompletionSource<int> source;

    void Release(Wait how) {
        switch (how) {
            case Wait::SourceOnMainThread: source.SetResult(41); break;
            // Joined at once, so the result is set before the test steps the next frame.
            case Wait::SourceOnWorker: std::thread([this] { source.SetResult(41); }).join(); break;
            case Wait::Seconds: break;
            case Wait::Until: fetcher.ready = true; break;
        }
    }
};

TEST_P(BoundTask, ResumesWhileItsOwnerLivesAndIsAbandonedOnceItIsDestroyed) {
    auto [how, destroyOwner] = GetParam();
    world.StepFrame();
    bool resumed = false;
    Task<> task = fetcher.Fetch(how, source.task(), resumed);
    if (destroyOwner) {
        engine::Destroy(fetcher.gameObject());
        world.StepFrame();  // destruction happens at the end of the frame
    } else {
        Release(how);
    }
    // Until is left out because Release would write `ready` into the destroyed component; Seconds
    // has nothing to release, as time alone ends it.
    if (destroyOwner && how != Wait::Until && how != Wait::Seconds) Release(how);
    // Covers Fetch's one-second wait, with one further frame in which to resume.
    world.StepSeconds(1.0);
    world.StepFrame();
    EXPECT_EQ(resumed, !destroyOwner);
    if (destroyOwner) {
        ExpectCanceled(task, "task owner destroyed");
        // An abandoned wait must not leave an entry behind in the scheduler.
        EXPECT_EQ(world.engine().routines().waitingCount(), 0u);
    } else {
        EXPECT_TRUE(task.IsCompleted());
        EXPECT_EQ(fetcher.value, how == Wait::SourceOnMainThread || how == Wait::SourceOnWorker ? 42 : 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Waits, BoundTask,
                         ::testing::Combine(::testing::Values(Wait::SourceOnMainThread, Wait::SourceOnWorker,
                                                              Wait::Seconds, Wait::Until),
                                            ::testing::Bool()),
                         [](const auto& param) {
                             return std::string(Name(std::get<0>(param.param))) +
                                    (std::get<1>(param.param) ? "OwnerDestroyed" : "OwnerAlive");
                         });

// Isn't bound to the Fetcher itself, so it lives on to receive the cancellation of the task it
// awaits.
Task<> AwaitOutcome(Task<> t, std::error_code& outcome) {
    try {
        co_await t;
    } catch (const std::system_error& e) {
        outcome = e.code();
    }
}

TEST(BoundTaskAwaiter, ResumesWithOperationCanceledWhenTheOwnerIsGone) {
    TestWorld world;
    auto& fetcher = engine::GameObject::Create("fetcher").AddComponent<Fetcher>();
    TaskCompletionSource<int> source;
    bool resumed = false;
    std::error_code outcome;
    Task<> awaiting = AwaitOutcome(fetcher.Fetch(Wait::SourceOnMainThread, source.task(), resumed), outcome);
    engine::Destroy(fetcher.gameObject());
    world.StepFrame();
    EXPECT_FALSE(awaiting.IsCompleted());  // nothing notices until the task would resume
    source.SetResult(1);
    // One frame is enough for both steps: the bound task is abandoned instead of resumed, and its
    // awaiter gets the exception.
    world.StepFrame();
    EXPECT_FALSE(resumed);
    EXPECT_EQ(outcome, std::errc::operation_canceled);
    EXPECT_TRUE(awaiting.IsCompleted());
    // The awaiter has taken the error, so it must not be logged as well.
    EXPECT_TRUE(world.log().empty());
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
    // The result is set and the 0.5 seconds pass after the restart, so a wait carried over from
    // the old engine would show up as a flag turned true.
    source.SetResult(1);
    world.StepSeconds(1.0);
    EXPECT_FALSE(awaited);
    EXPECT_FALSE(slept);
    EXPECT_FALSE(continued);
    ExpectCanceled(awaiting, "engine stopped");
    ExpectCanceled(sleeping, "engine stopped");
}

// The counterpart of the test above: after a restart, a completion from a worker must still reach
// a task made in the new engine.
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
