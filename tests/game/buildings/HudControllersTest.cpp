/*
 * Tests the HUD's currency labels and rank bar against a real save system. Both kinds of
 * controller redraw from the saved balance when the currency channel is raised, and ignore the
 * numbers the pair carries. The tests therefore change the save first, raise the channel second
 * and then read the labels. A rank-up is the exception: it redraws the name and the bar as soon as
 * the balance is added, with no pair raised by the test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/buildings/CurrencyUIController.h"
#include "game/buildings/RankUIController.h"
#include "game/state/SaveSystem.h"
#include "tests/support/GameScene.h"
#include "tests/support/WireChannels.h"

namespace {

using outpost::CurrencyTypes;
using outpost::testing::GameScene;
using outpost::testing::TestWorld;

// The third number is the worker-unit total at which a rank ends, so Recruit covers 0 to 100,
// Private 100 to 250 and Corporal 250 to 400.
outpost::PlayerRanksData HudRanks() {
    return outpost::PlayerRanksData{{{0, 0, 100, "Recruit"}, {0, 0, 250, "Private"}, {0, 0, 400, "Corporal"}}};
}

/// A level's save system with the ranks above, and the HUD: both balances and the rank bar.
struct Hud {
    // Declared before game, which is constructed from it: members are initialised in declaration
    // order and destroyed in reverse.
    TestWorld world;
    GameScene game{world, HudRanks()};
    engine::Text* money = nullptr;
    engine::Text* workers = nullptr;
    engine::Text* rankName = nullptr;
    engine::Image* bar = nullptr;
    outpost::RankUIController* rank = nullptr;
    int rankUps = 0;

    Hud() {
        world.Build([&] {
            auto& canvas = engine::GameObject::Create("HUD");
            money = &Balance(canvas, CurrencyTypes::MONEY);
            workers = &Balance(canvas, CurrencyTypes::WORKER_UNITS);
            auto& rankObject = engine::GameObject::Create("Rank", &canvas);
            bar = &engine::GameObject::Create("Bar", &rankObject).AddComponent<engine::Image>();
            rankName = &engine::GameObject::Create("Name", &rankObject).AddComponent<engine::Text>();
            rank = &rankObject.AddComponent<outpost::RankUIController>();
            rank->slider = bar;
            rank->rankLabel = rankName;
            rank->invokeOnRankUp.Add([this] {
                rankUps += 1;
                EXPECT_NE(rankName->text, "Private") << "the callbacks run before the new name shows";
            });
            outpost::testing::WireChannels(*rank);
        });
        world.StepFrame();
    }

    // Call this inside a Build, as the constructor does, so that the currency type, label and
    // channel are set before the component wakes.
    engine::Text& Balance(engine::GameObject& canvas, CurrencyTypes type) {
        auto& object = engine::GameObject::Create("Balance", &canvas);
        auto& label = object.AddComponent<engine::Text>();
        auto& balance = object.AddComponent<outpost::CurrencyUIController>();
        balance.type = type;
        balance.textLabel = &label;
        outpost::testing::WireChannels(balance);
        return label;
    }
    outpost::IntPairEvent& currencyChannel() {
        return game.Channel<outpost::IntPairEvent>("UpdateCurrencyIndicatorEvent");
    }
};

TEST(CurrencyUIController, ShowsTheSavedBalanceAtStartAndAfterAnyPair) {
    TestWorld world;
    GameScene game(world);
    game.save->SetCurrencyAmount(CurrencyTypes::MONEY, 75);
    engine::Text* label = nullptr;
    world.Build([&] {
        auto& object = engine::GameObject::Create("Money");
        label = &object.AddComponent<engine::Text>();
        auto& balance = object.AddComponent<outpost::CurrencyUIController>();
        balance.textLabel = label;
        outpost::testing::WireChannels(balance);
    });
    world.StepFrame();
    EXPECT_EQ(label->text, "75");

    game.save->AddCurrencyAmount(CurrencyTypes::MONEY, -25);
    EXPECT_EQ(label->text, "75");  // the balance shows when the channel says so
    // Neither 999 nor -50 is the balance. The label has to show 75 - 25 = 50, which can only come
    // from reading the save again.
    game.Channel<outpost::IntPairEvent>("UpdateCurrencyIndicatorEvent").Raise(999, -50);
    EXPECT_EQ(label->text, "50");
}

TEST(CurrencyUIController, EachBalanceShowsItsOwnCurrency) {
    Hud hud;
    hud.game.save->AddCurrencyAmount(CurrencyTypes::MONEY, 120);
    hud.game.save->AddCurrencyAmount(CurrencyTypes::WORKER_UNITS, 7);
    // One raise refreshes both labels. The money label showing 120 rather than 7 proves that the
    // pair's first value is not what gets displayed.
    hud.currencyChannel().Raise(7, 3);
    EXPECT_EQ(hud.money->text, "120");
    EXPECT_EQ(hud.workers->text, "7");
}

TEST(RankUIController, TheBarShowsWhatWasEarnedSinceTheRankOutOfWhatTheNextOneNeeds) {
    struct Row {
        int earned;
        const char* name;
        int current;
        int max;
        float fill;
    };
    // For 120 earned, Recruit ends at 100, so 120 - 100 = 20 counts towards Private, which spans
    // 250 - 100 = 150. The fill is 20 / 150.
    const Row rows[] = {
        {0, "Recruit", 0, 100, 0.0f},
        {40, "Recruit", 40, 100, 0.4f},
        {99, "Recruit", 99, 100, 0.99f},
        {120, "Private", 20, 150, 20.0f / 150.0f},
        {250, "Private", 150, 150, 1.0f},  // one gain ranks up once, however far it goes
    };
    for (const Row& row : rows) {
        // Each row gets a new Hud, so its whole amount arrives as a single gain from the starting
        // rank and at most one rank-up can follow.
        Hud hud;
        if (row.earned > 0) hud.game.save->AddCurrencyAmount(CurrencyTypes::WORKER_UNITS, row.earned);
        hud.currencyChannel().Raise(row.earned, 1);
        EXPECT_EQ(hud.rankName->text, row.name) << row.earned;
        EXPECT_EQ(hud.rank->currentValue, row.current) << row.earned;
        EXPECT_EQ(hud.rank->maxValue, row.max) << row.earned;
        EXPECT_FLOAT_EQ(hud.bar->fillAmount, row.fill) << row.earned;
    }
}

TEST(RankUIController, ARankUpRunsTheCallbacksOnceAndShowsTheNewName) {
    Hud hud;
    EXPECT_EQ(hud.rankName->text, "Recruit");
    hud.game.save->AddCurrencyAmount(CurrencyTypes::WORKER_UNITS, 60);
    EXPECT_EQ(hud.rankUps, 0);
    // The first 60 stays below Recruit's end at 100. The second makes 120 and crosses it, leaving
    // 20 of 150, about 0.133, on the bar.
    hud.game.save->AddCurrencyAmount(CurrencyTypes::WORKER_UNITS, 60);
    EXPECT_EQ(hud.rankUps, 1);
    EXPECT_EQ(hud.rankName->text, "Private");
    EXPECT_NEAR(hud.bar->fillAmount, 0.13f, 0.005f);
}

TEST(RankUIController, ACurrencyPairMovesTheBarButLeavesTheName) {
    Hud hud;
    // A marker text: if a currency pair rewrote the name as well, "Recruit" would replace it and
    // the last check would fail.
    hud.rankName->text = "edited";
    hud.game.save->AddCurrencyAmount(CurrencyTypes::WORKER_UNITS, 40);
    EXPECT_FLOAT_EQ(hud.bar->fillAmount, 0.0f);  // nothing said yet
    hud.currencyChannel().Raise(0, 12345);
    EXPECT_FLOAT_EQ(hud.bar->fillAmount, 0.4f);
    EXPECT_EQ(hud.rankName->text, "edited");
}

TEST(RankUIController, AFlatRankTableGivesAnEmptyBarInsteadOfNaN) {
    TestWorld world;
    // With a single rank that ends at 0, both the earned part and the span are 0, and a plain
    // division would give NaN. Only the slider is assigned here, so the controller also has to
    // start without a name label or channels.
    GameScene game(world, outpost::PlayerRanksData{{{0, 0, 0, "Only"}}});
    engine::Image* bar = nullptr;
    world.Build([&] {
        auto& object = engine::GameObject::Create("Rank");
        bar = &object.AddComponent<engine::Image>();
        auto& rank = object.AddComponent<outpost::RankUIController>();
        rank.slider = bar;
    });
    world.StepFrame();
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.0f);
}

}  // namespace
