#pragma once

#include <functional>

#include "framework/utility/ThreadUtility.h"
#include "tests/support/TestWorld.h"

namespace outpost::testing {

/// How many times main-thread dispatch ran over `frames` frames: a callback that queues itself
/// again runs once per dispatch.
inline int MainThreadDispatches(TestWorld& world, int frames) {
    using Talvik::Utility::ThreadUtility;
    int runs = 0;
    Talvik::Utility::AwaitingCallback pending;
    std::function<void()> requeue = [&] {
        ++runs;
        pending = ThreadUtility::AddAwaitingCallback(requeue);
    };
    pending = ThreadUtility::AddAwaitingCallback(requeue);
    world.StepFrames(frames);
    ThreadUtility::RemoveAwaitingCallback(pending);
    return runs;
}

}  // namespace outpost::testing
