/*
 * Checks where an exception thrown inside a Task ends up, and what happens when a
 * TaskCompletionSource is dropped or completed late. One throwing task is run with four kinds of
 * reader, and the world's log shows whether the error was delivered or reported. The other tests
 * cover a result read too early, a broken promise, and a completion that arrives from a worker
 * after the engine has ended.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Task.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Task;
using engine::TaskCompletionSource;
using outpost::testing::TestWorld;

Task<int> Checked(Task<int> input) {
    int value = co_await input;
    if (value < 0) throw std::runtime_error("negative");
    co_return value;
}

// `caught` is a reference held across the suspension, so the string has to outlive the task.
Task<> Catching(Task<int> t, std::string& caught) {
    try {
        co_await t;
    } catch (const std::exception& e) {
        caught = e.what();
    }
}

struct Awaiter : engine::Component {
    engine::Routine Await(Task<int> t) { co_await t; }
};

enum class Reader { AwaitingTask, Result, Routine, Nobody };

struct ThrowCase {
    const char* name;
    Reader reader;
    // Empty where the reader receives the exception itself; one line where a routine or nobody was
    // there to take it.
    std::vector<std::string> log;
};

void PrintTo(const ThrowCase& c, std::ostream* os) { *os << c.name; }

class TaskThrowing : public ::testing::TestWithParam<ThrowCase> {};

TEST_P(TaskThrowing, ReachesWhoeverReadsItOrIsLoggedWhenNothingDoes) {
    const ThrowCase& c = GetParam();
    TestWorld world;
    TaskCompletionSource<int> source;
    // Held in an optional so that the test can drop its own handle before it reads the log.
    std::optional<Task<int>> checked = Checked(source.task());
    std::string caught;
    Task<> catching;
    auto& awaiter = engine::GameObject::Create("awaiter").AddComponent<Awaiter>();
    if (c.reader == Reader::AwaitingTask) catching = Catching(*checked, caught);
    if (c.reader == Reader::Routine) awaiter.StartRoutine("Await", awaiter.Await(*checked));
    // The negative value makes Checked throw once the next frame resumes it.
    source.SetResult(-1);
    world.StepFrame();
    if (c.reader == Reader::Result) {
        EXPECT_THROW(checked->Result(), std::runtime_error);
    }
    // Comes before the log check, so that an error reported when the last handle goes is already
    // included.
    checked.reset();
    if (c.reader == Reader::AwaitingTask) {
        EXPECT_EQ(caught, "negative");
        EXPECT_TRUE(catching.IsCompleted());
    }
    EXPECT_EQ(world.log(), c.log);
}

INSTANTIATE_TEST_SUITE_P(Readers, TaskThrowing,
                         ::testing::Values(ThrowCase{"AwaitingTask", Reader::AwaitingTask, {}},
                                           ThrowCase{"Result", Reader::Result, {}},
                                           ThrowCase{"Routine", Reader::Routine, {"Routine Await threw: negative"}},
                                           ThrowCase{"Nobody", Reader::Nobody,
                                                     {"A task threw and nothing awaited it: negative"}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(TaskResult, BeforeCompletionIsAClearError) {
    TestWorld world;
    TaskCompletionSource<int> source;
    EXPECT_THROW(source.task().Result(), std::logic_error);
    // A default-made task has no source behind it and must fail like an unfinished one.
    EXPECT_THROW(Task<int>{}.Result(), std::logic_error);
    source.SetResult(3);
    EXPECT_EQ(source.task().Result(), 3);
}

Task<> RecordOutcome(Task<int> t, std::error_code& outcome, bool& resumed) {
    try {
        co_await t;
    } catch (const std::future_error& e) {
        outcome = e.code();
    }
    // Reached after a normal result as well as after a broken promise; `outcome` tells the two
    // apart.
    resumed = true;
}

TEST(TaskCompletionSource, LastCopyDroppedWithoutAResultBreaksThePromiseForItsAwaitersNextFrame) {
    TestWorld world;
    std::optional<TaskCompletionSource<int>> source(std::in_place);
    // Copies the source inside the optional, so two sources now stand for one promise, which
    // breaks when the second of them goes.
    std::optional<TaskCompletionSource<int>> copy = source;
    std::error_code outcome;
    bool resumed = false;
    Task<> waiter = RecordOutcome(source->task(), outcome, resumed);
    source.reset();
    world.StepFrame();
    EXPECT_FALSE(resumed);  // a copy can still complete it
    // Breaks the promise, but the waiter isn't resumed from within this call; it has to wait for
    // the next frame.
    copy.reset();
    EXPECT_FALSE(resumed);
    world.StepFrame();
    EXPECT_TRUE(resumed);
    EXPECT_EQ(outcome, std::future_errc::broken_promise);
    EXPECT_TRUE(waiter.IsCompleted());
    EXPECT_TRUE(world.log().empty());
}

TEST(TaskCompletionSource, CompletedOnAWorkerAfterTheEngineEndedRunsNothingOnThatWorker) {
    auto world = std::make_unique<TestWorld>();
    TaskCompletionSource<int> source;
    std::atomic<int> ran{0};
    source.task().ContinueWith([&](const int&) { ++ran; });
    // Takes what it needs as parameters, which are kept in the coroutine frame; captures would
    // stay behind in the closure object.
    auto waiter = [](Task<int> t, std::atomic<int>& count) -> Task<> {
        co_await t;
        ++count;
    };
    Task<> waiting = waiter(source.task(), ran);
    world.reset();
    // The join ensures that the worker has finished with the source before `ran` is read.
    std::thread([&] { source.SetResult(1); }).join();
    EXPECT_EQ(ran, 0);
}

}  // namespace
