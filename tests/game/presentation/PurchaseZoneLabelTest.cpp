/*
 * Checks the text a purchase zone's sign shows: the zone's name, then on a second line the price
 * and the currency in words. The sign fills its text when the first frame runs, reading the
 * purchase it is linked to, and leaves the text alone if it has none.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "game/missions/PurchaseMissionController.h"
#include "game/presentation/PurchaseZoneLabel.h"
#include "tests/support/GameScene.h"

namespace {

using outpost::CurrencyTypes;
using outpost::testing::TestWorld;

TEST(PurchaseZoneLabel, NamesThePlacedPurchaseItsPriceAndItsCurrency) {
    struct Case {
        const char* name;
        int price;
        CurrencyTypes currency;
        const char* shown;
    };
    // A price of 0 is still written out, and the enum's WORKER_UNITS has to appear as readable
    // words.
    const Case cases[] = {
        {"Supply depot", 50, CurrencyTypes::MONEY, "Supply depot\n50 money"},
        {"Radio mast", 12, CurrencyTypes::WORKER_UNITS, "Radio mast\n12 worker units"},
        {"Gate", 0, CurrencyTypes::MONEY, "Gate\n0 money"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world per case keeps one case's zone and channels out of the next.
        TestWorld world;
        outpost::testing::GameScene game(world);
        engine::Text* text = nullptr;
        world.Build([&] {
            // The object starts under another name, so a label that took the name too early would
            // show "placeholder" and fail.
            auto& zone = engine::GameObject::Create("placeholder");
            auto& purchase = zone.AddComponent<outpost::PurchaseMissionController>();
            purchase.purchaseCost = c.price;
            purchase.currencyType = c.currency;
            auto& sign = engine::GameObject::Create("Sign", &zone);
            text = &sign.AddComponent<engine::Text>();
            auto& label = sign.AddComponent<outpost::PurchaseZoneLabel>();
            label.purchase = &purchase;
            label.label = text;
            zone.SetName(c.name);  // placed after it was built, as a template instance is
        });
        world.StepFrame();
        EXPECT_EQ(text->text, c.shown);
    }
}

TEST(PurchaseZoneLabel, AGonePurchaseLeavesTheSignAsItWas) {
    TestWorld world;
    outpost::testing::GameScene game(world);
    engine::Text* text = nullptr;
    world.Build([&] {
        auto& sign = engine::GameObject::Create("Sign");
        text = &sign.AddComponent<engine::Text>();
        text->text = "kept";
        // The purchase link is left unset while the label is set, so the frame runs the component
        // with nothing to read from.
        sign.AddComponent<outpost::PurchaseZoneLabel>().label = text;
    });
    world.StepFrame();
    EXPECT_EQ(text->text, "kept");
}

}  // namespace
