/*
 * Checks when AdvertisingIdentifier answers a request and what it says. RequestAsync returns at
 * once whether it accepted, and the answers arrive through a callback as TestWorld steps frames;
 * the fixture collects them in a list. The settings are static and outlive a test, so TearDown
 * puts the defaults back for the next one.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/AdvertisingIdentifier.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::AdvertisingIdentifier;

struct Answer {
    std::string id;
    bool tracking;
};

class AdvertisingIdentifierTest : public ::testing::Test {
protected:
    void TearDown() override { AdvertisingIdentifier::Configure({}); }
    bool Request() {
        // The callback writes into this fixture, and its third argument is dropped.
        return AdvertisingIdentifier::RequestAsync(
            [this](const std::string& id, bool tracking, const std::string&) { answers.push_back({id, tracking}); });
    }
    outpost::testing::TestWorld world;
    std::vector<Answer> answers;
};

TEST_F(AdvertisingIdentifierTest, AnswersInTheNextFrameWithTheIdentifierWhileTrackingIsAllowed) {
    ASSERT_TRUE(Request());
    EXPECT_TRUE(answers.empty());
    world.StepFrame();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].tracking);
    EXPECT_EQ(answers[0].id, AdvertisingIdentifier::Current().identifier);
    // More frames, to show that one request brings one answer under the default settings.
    world.StepFrames(3);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(AdvertisingIdentifierTest, LimitAdTrackingHidesTheIdentifier) {
    AdvertisingIdentifier::Settings settings;
    settings.limitAdTracking = true;
    AdvertisingIdentifier::Configure(settings);
    ASSERT_TRUE(Request());
    world.StepFrame();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].tracking);
    EXPECT_EQ(answers[0].id, "00000000-0000-0000-0000-000000000000");
}

TEST_F(AdvertisingIdentifierTest, AnUnsupportedPlatformRefusesWithoutCallingBack) {
    AdvertisingIdentifier::Settings settings;
    settings.supported = false;
    AdvertisingIdentifier::Configure(settings);
    EXPECT_FALSE(Request());
    world.StepFrames(3);
    EXPECT_TRUE(answers.empty());
}

TEST_F(AdvertisingIdentifierTest, FurtherAnswersComeAFrameApartAndReadTheSettingThen) {
    AdvertisingIdentifier::Settings settings;
    settings.answersPerRequest = 2;
    AdvertisingIdentifier::Configure(settings);
    ASSERT_TRUE(Request());
    world.StepFrame();
    // Changed between the two answers: the first has arrived with tracking on, and the second must
    // follow the new setting, not the one in force at the request.
    settings.limitAdTracking = true;
    AdvertisingIdentifier::Configure(settings);
    world.StepFrame();
    // Two spare frames, in which a third answer would show.
    world.StepFrames(2);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(answers[0].tracking);
    EXPECT_FALSE(answers[1].tracking);
}

}  // namespace
