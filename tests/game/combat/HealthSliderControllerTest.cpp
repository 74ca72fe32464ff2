/*
 * Sends damage and heals to one health bar and checks its value, fill and label. Initialize has to
 * come first, as it gives the bar its owner and maximum and draws it at full health; changes
 * raised before it are ignored. After that, a change naming the owner is taken from the current
 * value, with heals cut at the maximum, and image and text are redrawn. The reversed flag decides
 * whether the fill shows the health left or the health lost.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/HealthSliderController.h"
#include "tests/support/TestWorld.h"

namespace {

using outpost::HealthSliderController;

/// A bar (filled image and label) over an owner, and a second object sharing the channel.
struct HealthBar : ::testing::Test {
    outpost::testing::TestWorld world;
    outpost::SceneObjectIntEvent health{"CharacterHealthDecreasedEvent"};
    engine::GameObject* owner = nullptr;
    engine::GameObject* other = nullptr;
    HealthSliderController* bar = nullptr;

    // Leaves out Initialize, so each test starts with a bar that has no owner and chooses the
    // direction and maximum itself.
    HealthBar() {
        world.Build([&] {
            owner = &engine::GameObject::Create("Owner");
            other = &engine::GameObject::Create("Other");
            auto& object = engine::GameObject::Create("HealthBar", owner);
            bar = &object.AddComponent<HealthSliderController>();
            bar->slider = &object.AddComponent<engine::Image>();
            bar->slider->type = engine::Image::Type::Filled;
            bar->healthLabel = &engine::GameObject::Create("Label", &object).AddComponent<engine::Text>();
            bar->CharacterHealthDecreasedEvent = &health;
        });
    }
    float fill() const { return bar->slider->fillAmount; }
    const std::string& label() const { return bar->healthLabel->text; }
};

struct FillCase {
    const char* name;
    bool reversed;
    std::vector<int> changes;
    float fill;
    int value;
};

// Unreversed fill is the share lost: 100 - 50 + 10 = 60 leaves 40 / 100 = 0.4. Reversed it is the
// share left, so 130 damage gives -30 / 100 = -0.3. A heal from 60 by 41 would reach 101 and stops
// at 100.
TEST_F(HealthBar, FillFollowsTheHealthLeftOrLostAndHealsStopAtTheMaximum) {
    const FillCase cases[] = {
        {"unreversed at full health", false, {}, 0.0f, 100},
        {"unreversed after 25 damage", false, {25}, 0.25f, 75},
        {"reversed at full health", true, {}, 1.0f, 100},
        {"reversed after 25 damage", true, {25}, 0.75f, 75},
        {"a heal larger than the damage", true, {25, -60}, 1.0f, 100},
        {"a heal larger than the damage, unreversed", false, {40, -41}, 0.0f, 100},
        {"partial heal", false, {50, -10}, 0.4f, 60},
        {"no lower stop: the owner hides the bar", true, {130}, -0.3f, -30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before Initialize, which already draws the bar; the cases without changes see only
        // that first drawing.
        bar->reversed = c.reversed;
        bar->Initialize(100, *owner);
        for (int change : c.changes) health.Raise(owner, change);
        EXPECT_FLOAT_EQ(fill(), c.fill);
        EXPECT_EQ(bar->currentValue, c.value);
        EXPECT_EQ(label(), std::to_string(c.value));
    }
}

TEST_F(HealthBar, InitializeTakesTheOwnerAndStartsAgainAtFullHealth) {
    bar->reversed = true;
    bar->Initialize(100, *owner);
    health.Raise(owner, 60);
    bar->Initialize(150, *other);
    EXPECT_EQ(bar->Owner(), other);
    EXPECT_EQ(bar->MaxValue(), 150);
    EXPECT_EQ(label(), "150");
    EXPECT_FLOAT_EQ(fill(), 1.0f);
    health.Raise(owner, 30);  // no longer its owner
    EXPECT_EQ(label(), "150");
    health.Raise(other, 30);
    // The new maximum is the divisor as well: (150 - 30) / 150 = 0.8.
    EXPECT_FLOAT_EQ(fill(), 0.8f);
    EXPECT_EQ(label(), "120");
}

TEST_F(HealthBar, IgnoresChangesBeforeItHasAnOwnerAndForOthers) {
    bar->reversed = true;
    health.Raise(engine::Handle<engine::GameObject>(), 10);  // neither owner nor object: a null pair
    health.Raise(owner, 10);
    EXPECT_EQ(label(), "");
    bar->Initialize(100, *owner);
    health.Raise(other, 50);
    EXPECT_FLOAT_EQ(fill(), 1.0f);
    EXPECT_EQ(label(), "100");
}

TEST_F(HealthBar, AHugeHitOrHealDoesNotWrapAround) {
    bar->reversed = true;
    bar->Initialize(100, *owner);
    // 100 + 2147483647 does not fit an int, so the sum must be held in a wider type or checked
    // before it is cut to 100.
    health.Raise(owner, -2147483647);
    EXPECT_EQ(bar->currentValue, 100);
    health.Raise(owner, 2147483647);
    // The first hit leaves -2147483547, which still fits; the second goes past the lowest int, and
    // wrapping around would show 102 instead of a negative value.
    health.Raise(owner, 2147483647);
    EXPECT_LT(bar->currentValue, 0);
    EXPECT_LT(fill(), 0.0f);
}

TEST_F(HealthBar, ABarWithoutAMaximumReadsAsEmptyHealth) {
    bar->reversed = true;
    // A maximum of 0 would make the share a division by zero; the bar counts as empty instead,
    // with nothing left and everything lost.
    bar->Initialize(0, *owner);
    EXPECT_FLOAT_EQ(fill(), 0.0f);
    bar->reversed = false;
    // Setting reversed does not redraw by itself, and a change of 0 makes the bar draw again
    // without altering the value.
    health.Raise(owner, 0);
    EXPECT_FLOAT_EQ(fill(), 1.0f);
}

TEST_F(HealthBar, StopsListeningWhenDestroyed) {
    bar->Initialize(100, *owner);
    const std::size_t before = health.subscriberCount();
    engine::Destroy(bar->gameObject());
    world.StepFrame();
    EXPECT_EQ(health.subscriberCount(), before - 1);
    health.Raise(owner, 10);  // must not reach the freed bar
    health.Raise(other, 10);
}

}  // namespace
