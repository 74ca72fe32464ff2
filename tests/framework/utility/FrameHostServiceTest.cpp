/*
 * Runs the frame host service inside a test world and checks how it ties main-thread dispatch to
 * engine frames. The fixture installs that service alone and starts the core; stepping the world
 * then drives the host object, which runs callbacks queued by worker threads. Further tests cover
 * scene loads, restarts and shutdown. The core and the dispatch queue are static state, so each
 * test starts the core anew and takes it down afterwards.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <latch>
#include <optional>
#include <string>
#include <thread>

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "framework/core/Core.h"
#include "framework/utility/Application.h"
#include "framework/utility/FrameHostBehaviour.h"
#include "framework/utility/FrameHostService.h"
#include "framework/utility/ThreadUtility.h"
#include "tests/framework/utility/LogCapture.h"
#include "tests/support/MainThreadDispatches.h"
#include "tests/support/TestWorld.h"

namespace {

using Talvik::Core;
using Talvik::Utility::FrameHostBehaviour;
using Talvik::Utility::FrameHostService;
using Talvik::Utility::ThreadUtility;

/// A test world whose framework core runs only the frame host.
class FrameHost : public ::testing::Test {
protected:
    // Services left in the static core are removed before the new one is installed. The assertion
    // directly after Initialize also requires the result callback to come before that call
    // returns: an empty optional does not equal true.
    void SetUp() override {
        Core::ShutDown(true);
        Core::UninstallAll();
        Core::Install<FrameHostService>();
        std::optional<bool> started;
        Core::Initialize([&](bool ok) { started = ok; });
        ASSERT_EQ(started, true);
        service = Core::GetService<FrameHostService>();
        ASSERT_NE(service, nullptr);
    }
    // This runs before the fixture's members are destroyed, so the core goes down while the test
    // world still exists.
    void TearDown() override {
        Core::ShutDown(true);
        Core::UninstallAll();
    }

    outpost::testing::TestWorld world;
    FrameHostService* service = nullptr;
};

TEST_F(FrameHost, StartUpRecordsTheMainThreadAndCachesTheApplicationPaths) {
    EXPECT_TRUE(ThreadUtility::IsMainThread());
    EXPECT_EQ(Talvik::Application::PersistentDataPath(), world.dataDir().string());
    EXPECT_TRUE(Talvik::Application::IsBatchMode());
    ASSERT_NE(service->HostObject(), nullptr);
    EXPECT_NE(service->HostObject()->GetComponent<FrameHostBehaviour>(), nullptr);
}

TEST_F(FrameHost, CallbacksFromAWorkerRunOnTheMainThreadInTheNextFrame) {
    std::thread::id ranOn;
    // A worker has to make the call, because on the main thread the callback would run at once.
    // Joining before the check shows that the callback is waiting for a frame and has not merely
    // been slow to arrive.
    std::thread([&] { ThreadUtility::ExecuteOnMainThread([&] { ranOn = std::this_thread::get_id(); }); }).join();
    EXPECT_EQ(ranOn, std::thread::id());
    world.StepFrame();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(ThreadUtility::WasDispatched());
}

TEST_F(FrameHost, DispatchesExactlyOncePerFrame) { EXPECT_EQ(outpost::testing::MainThreadDispatches(world, 3), 3); }

TEST_F(FrameHost, HostSurvivesASceneLoadAndKeepsDispatching) {
    // A handle can still be asked whether its object exists after the object is gone, which a
    // plain pointer could not answer.
    engine::Handle<engine::GameObject> host = service->HostObject();
    world.engine().scenes().RegisterScene("Level 1", [](engine::Scene&) {});
    world.engine().scenes().LoadScene("Level 1");
    world.StepFrame();
    ASSERT_TRUE(host.valid());

    bool ran = false;
    std::thread([&] { ThreadUtility::ExecuteOnMainThread([&] { ran = true; }); }).join();
    world.StepFrame();
    EXPECT_TRUE(ran);
}

TEST_F(FrameHost, RestartingTheFrameworkRemembersThatDispatchAlreadyRan) {
    // One frame lets the host dispatch, which is the fact that has to outlast the restart below.
    world.StepFrame();
    Core::ShutDown(false);
    std::optional<bool> restarted;
    Core::Initialize([&](bool ok) { restarted = ok; });
    ASSERT_EQ(restarted, true);

    // Capture begins after the restart, so start-up messages cannot disturb the check for an empty
    // log.
    outpost::testing::LogCapture log;
    bool ran = false;
    ThreadUtility::ExecuteOnMainThread([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(log.lines().empty()) << "no warning that the dispatcher was never called";
}

TEST_F(FrameHost, RestartingWhileAWorkerThreadReadsTheCachedPathsLeavesThemAlone) {
    const std::string expected = world.dataDir().string();
    std::latch reading(1);
    std::atomic<bool> stop{false};
    // A plain bool is enough: the worker alone writes it after the thread starts, and it is read
    // here only after the join.
    bool allMatched = true;
    std::thread worker([&] {
        // Held by reference, so the loop compares the cached string itself while the restart
        // caches the values again. A copy would prove nothing.
        const std::string& path = Talvik::Application::PersistentDataPath();
        reading.count_down();
        // Relaxed on purpose: the stop flag must not order these reads after the restart.
        do {
            if (path != expected) allMatched = false;
        } while (!stop.load(std::memory_order_relaxed));
    });
    // The restart waits until the worker holds its reference, otherwise the reads might begin only
    // after the values were cached again.
    reading.wait();
    Core::ShutDown(false);
    std::optional<bool> restarted;
    Core::Initialize([&](bool ok) { restarted = ok; });
    stop.store(true, std::memory_order_relaxed);
    worker.join();

    EXPECT_EQ(restarted, true);
    EXPECT_TRUE(allMatched);
}

TEST_F(FrameHost, ShutDownRemovesTheHostAndDispatchStops) {
    engine::Handle<engine::GameObject> host = service->HostObject();
    Core::ShutDown(true);
    world.StepFrame();
    EXPECT_FALSE(host.valid());

    bool ran = false;
    std::thread([&] { ThreadUtility::ExecuteOnMainThread([&] { ran = true; }); }).join();
    // Two frames pass without a host, so nothing takes the callback from the queue.
    world.StepFrames(2);
    EXPECT_FALSE(ran);
    // Dispatching by hand also empties the queue, so the callback cannot run in a later test with
    // a reference to a local variable that no longer exists.
    ThreadUtility::InvokeAwaitingCallbacks();
    EXPECT_TRUE(ran) << "it was kept waiting, not dropped";
}

}  // namespace
