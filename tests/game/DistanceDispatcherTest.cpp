/*
 * Pins the exact frames in which a DistanceDispatcher raises its current-distance event for a
 * given update interval. A case pairs the interval in seconds with the expected frame numbers. The
 * test subscribes before the dispatcher is built, runs the world up to the last expected frame and
 * compares the whole recorded list, so an early, missing or extra raise fails.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "game/state/DistanceDispatcher.h"
#include "tests/support/TestWorld.h"

namespace {

using outpost::testing::TestWorld;

struct FrequencyCase {
    float updateFrequency;
    std::vector<std::uint64_t> updateFrames;  // at 60 frames per second, starting in frame 1
};

void PrintTo(const FrequencyCase& c, std::ostream* os) { *os << c.updateFrequency << " s"; }

class DistanceDispatcherFrequency : public ::testing::TestWithParam<FrequencyCase> {};

TEST_P(DistanceDispatcherFrequency, RaisesTheCurrentDistanceEveryUpdateFrequencySeconds) {
    const FrequencyCase& c = GetParam();
    TestWorld world;
    outpost::FloatEvent current("c");
    std::vector<std::uint64_t> frames;
    auto listening = current.Subscribe([&](float) { frames.push_back(engine::Time::frameCount()); });
    auto& target = engine::GameObject::Create("target");
    world.Build([&] {
        auto& d = engine::GameObject::Create("d").AddComponent<outpost::DistanceDispatcher>();
        d.baseObject = &engine::GameObject::Create("base");
        d.targetObject = &target;
        d.CurrentDistanceEvent = &current;
        d.updateFrequency = c.updateFrequency;
    });
    // The last expected frame sets the length of the run, so updateFrames must hold at least one
    // entry for back().
    world.StepFrames(static_cast<int>(c.updateFrames.back()));
    EXPECT_EQ(frames, c.updateFrames);
}

// Expected frames are the start frame plus multiples of the interval: 0.25 s is 15 frames, giving
// 1 + 15 = 16, then 31 and 46, while 0.03 s is 1.8 frames, taken as 2, giving 3, 5 and 7.
INSTANTIATE_TEST_SUITE_P(Frequencies, DistanceDispatcherFrequency,
                         ::testing::Values(FrequencyCase{0.1f, {7, 13, 19}},       // the default
                                           FrequencyCase{0.25f, {16, 31, 46}},
                                           FrequencyCase{1.0f, {61, 121}},
                                           FrequencyCase{0.0f, {2, 3, 4}},         // every frame after Start
                                           FrequencyCase{0.03f, {3, 5, 7}}));  // rounded up to whole frames

}  // namespace
