/*
 * Tests the two world-space counters that show a number for one zone: the currency counter and the
 * what-is-left-to-pay counter. Both listen to a channel shared by many zones and react only when
 * the id in the event equals their own. The Counter fixture builds either kind with id 4 on a
 * private channel, and the tests raise events and read the label.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "game/buildings/CurrencyIndicatorController.h"
#include "game/buildings/PurchaseIndicatorController.h"
#include "tests/support/TestWorld.h"

namespace {

using outpost::testing::TestWorld;

/// One counter of type T over a zone with mission id 4, listening to `channel`.
template <class T, class Channel>
struct Counter {
    TestWorld world;
    Channel channel{"channel"};
    engine::Text* label = nullptr;
    T* counter = nullptr;

    // The two controllers name their channel field differently, so the caller passes a pointer to
    // the member and the same setup can assign either one.
    explicit Counter(Channel* T::*field) {
        world.Build([&] {
            auto& object = engine::GameObject::Create("Counter");
            label = &object.AddComponent<engine::Text>();
            // A text no controller produces, so a test can tell an ignored event from one that
            // wrote a value.
            label->text = "untouched";
            counter = &object.AddComponent<T>();
            counter->textLabel = label;
            counter->IndicatorID(4);
            counter->*field = &channel;
        });
        world.StepFrame();
    }
};

TEST(CurrencyIndicatorController, ShowsItsOwnValuesWithAtLeastTwoDigits) {
    Counter<outpost::CurrencyIndicatorController, outpost::IntPairEvent> pile(
        &outpost::CurrencyIndicatorController::UpdateCurrencyIndicatorEvent);
    struct Row {
        int value;
        const char* shown;
    };
    // Padding applies to the digits and not to the sign, so -5 becomes "-05". Longer numbers such
    // as 150 are shown whole.
    for (Row row : {Row{5, "05"}, Row{0, "00"}, Row{12, "12"}, Row{150, "150"}, Row{-5, "-05"}}) {
        pile.channel.Raise(row.value, 4);
        EXPECT_EQ(pile.label->text, row.shown) << row.value;
    }
}

TEST(CurrencyIndicatorController, IgnoresPairsMeantForAnotherIndicator) {
    Counter<outpost::CurrencyIndicatorController, outpost::IntPairEvent> pile(
        &outpost::CurrencyIndicatorController::UpdateCurrencyIndicatorEvent);
    pile.channel.Raise(7, 5);
    EXPECT_EQ(pile.label->text, "untouched");
    pile.channel.Raise(7, 4);
    pile.channel.Raise(0, -100);  // a paid purchase's pair
    EXPECT_EQ(pile.label->text, "07");
}

TEST(PurchaseIndicatorController, ShowsWhatIsStillToPayOfItsOwnMission) {
    Counter<outpost::PurchaseIndicatorController, outpost::IntIntIntEvent> zone(
        &outpost::PurchaseIndicatorController::UpdatePurchaseCurrencyEvent);
    // The values are mission id, amount paid and price, so the label shows 100 - 70 = 30. Unlike
    // the currency counter it does not pad, and a fully paid zone reads "0".
    zone.channel.Raise(4, 70, 100);
    EXPECT_EQ(zone.label->text, "30");
    zone.channel.Raise(5, 10, 100);  // another zone
    EXPECT_EQ(zone.label->text, "30");
    zone.channel.Raise(4, 100, 100);
    EXPECT_EQ(zone.label->text, "0");
}

TEST(IndicatorControllers, ADestroyedCounterNoLongerListens) {
    {
        Counter<outpost::PurchaseIndicatorController, outpost::IntIntIntEvent> zone(
            &outpost::PurchaseIndicatorController::UpdatePurchaseCurrencyEvent);
        // The count is checked before the destruction too, so the later 0 cannot come from a
        // counter that never subscribed.
        EXPECT_EQ(zone.channel.subscriberCount(), 1u);
        engine::Destroy(*zone.counter);
        zone.world.StepFrame();
        EXPECT_EQ(zone.channel.subscriberCount(), 0u);
    }
    Counter<outpost::CurrencyIndicatorController, outpost::IntPairEvent> pile(
        &outpost::CurrencyIndicatorController::UpdateCurrencyIndicatorEvent);
    EXPECT_EQ(pile.channel.subscriberCount(), 1u);
    engine::Destroy(*pile.counter);
    pile.world.StepFrame();
    EXPECT_EQ(pile.channel.subscriberCount(), 0u);
}

}  // namespace
