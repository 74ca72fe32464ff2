/*
 * Tests how log lines reach listeners, on one thread and across threads. Debug::Listen returns a
 * Listening object that keeps the listener registered, and dropping it ends that; the tests drop
 * it from inside a callback, while another thread is in the callback, or at the end of the scope.
 * The last test goes through TestWorld, which records lines itself and must stand being read while
 * a worker logs.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Debug.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Debug;
using engine::LogType;

/// Records the lines one listener heard.
struct Ear {
    std::vector<std::string> heard;
    Debug::Listener listener() {
        // Captures a pointer to this Ear, so the Ear must stay in place and outlive the Listening.
        // The line is copied because a string_view does not own its text.
        return [this](LogType, std::string_view line, const engine::Object*) { heard.emplace_back(line); };
    }
};

struct DebugListeners : ::testing::Test {
    bool console = Debug::ConsoleEnabled();
    DebugListeners() { Debug::SetConsoleEnabled(false); }
    ~DebugListeners() override { Debug::SetConsoleEnabled(console); }
};

TEST_F(DebugListeners, ListenerThatLogsIsHeardByEveryListenerInOrder) {
    Ear first, second;
    auto echo = Debug::Listen([&](LogType, std::string_view line, const engine::Object*) {
        first.heard.emplace_back(line);
        if (line == "ping") Debug::Log("pong");
    });
    auto other = Debug::Listen(second.listener());
    Debug::Log("ping");
    EXPECT_EQ(first.heard, (std::vector<std::string>{"ping", "pong"}));
    // The echo is written while "ping" is still being handed out.
    EXPECT_EQ(second.heard, (std::vector<std::string>{"pong", "ping"}));
}

TEST_F(DebugListeners, ListenerMayDropItselfOrALaterListenerWhileCalled) {
    Ear later;
    std::optional<Debug::Listening> laterListening;
    int selfCalls = 0;
    std::optional<Debug::Listening> self;
    self = Debug::Listen([&](LogType, std::string_view, const engine::Object*) {
        ++selfCalls;
        // From here the listener runs on after its own removal, so its captures must stay usable
        // until the call returns. The later listener does not even hear "one", although it was
        // registered when that line was logged.
        self.reset();
        laterListening.reset();
    });
    laterListening = Debug::Listen(later.listener());
    Debug::Log("one");
    Debug::Log("two");
    EXPECT_EQ(selfCalls, 1);
    EXPECT_TRUE(later.heard.empty());
}

TEST_F(DebugListeners, DroppingAListeningWaitsForACallUnderWayOnAnotherThread) {
    std::atomic<bool> entered{false}, removing{false}, closed{false}, late{false}, stop{false};
    // Only the first call is held open; later ones return at the exchange. The wait on closed is
    // bounded because a drop that waits keeps the main thread in reset(), so closed cannot turn
    // true before this call returns.
    std::optional<Debug::Listening> listening = Debug::Listen([&](LogType, std::string_view, const engine::Object*) {
        if (closed) late = true;
        if (entered.exchange(true)) return;
        while (!removing) std::this_thread::yield();
        // Holds this call open: a drop that does not wait for it lets the main thread close now.
        for (int i = 0; i < 100000 && !closed; ++i) std::this_thread::yield();
        if (closed) late = true;
    });
    std::thread writer([&] {
        while (!stop) Debug::Log("busy");
    });
    while (!entered) std::this_thread::yield();
    removing = true;
    listening.reset();
    // Set only once reset() has returned, so a listener that sees it was still running, or was
    // called, after the drop.
    closed = true;
    stop = true;
    writer.join();
    EXPECT_FALSE(late);
}

TEST(TestWorldLog, CapturesLinesFromWorkerThreadsWhileTheMainThreadReads) {
    outpost::testing::TestWorld world;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < 500; ++i) Debug::Log("worker " + std::to_string(i));
        done = true;
    });
    std::size_t seen = 0;
    while (!done) seen = std::max(seen, world.log().size());
    worker.join();
    EXPECT_TRUE(world.Logged("worker 499"));
    EXPECT_EQ(world.log().size(), 500u);
    EXPECT_LE(seen, 500u);
}

}  // namespace
