#include <gtest/gtest.h>

#include <map>

#include "game/buildings/HealAreaController.h"
#include "tests/game/buildings/BuildingFixture.h"

namespace {

using outpost::BuildingType;
using outpost::HealAreaController;

/// A tent (heal tick every 2 s) with its particles, and a squad of the hero and two riflemen;
/// every heal raised is counted per troop.
struct Healing : outpost::testing::BuildingFixture {
    HealAreaController* tent = nullptr;
    engine::GameObject* particles = nullptr;
    std::map<engine::GameObject*, std::vector<int>> heals;
    engine::Subscription listening = health.Subscribe([this](engine::Handle<engine::GameObject> troop, int decrease) {
        if (decrease < 0) heals[troop.get()].push_back(decrease);
    });

    void MakeTent(int savedLevel) {
        SaveLevel(9, savedLevel);
        tent = &Building<HealAreaController>(9, {0, 0, 12}, BuildingType::MedicalTent);
        world.Build([&] {
            particles = &engine::GameObject::Create("Particles", &tent->gameObject());
            particles->SetActive(false);
            tent->healParticles = particles;
            tent->healRate = 2;
        });
        world.StepFrame();
        GrowTo(3);
    }
    /// Heals each squad member has had, in squad order.
    std::vector<std::size_t> Ticks() {
        std::vector<std::size_t> ticks;
        for (auto& member : mover->followingPlayers) ticks.push_back(heals[&member->gameObject()].size());
        return ticks;
    }
};

TEST_F(Healing, AtLevelTwoEveryTroopIsHealedByThatRowEveryHealRateUntilTheCommanderLeaves) {
    MakeTent(2);
    EXPECT_EQ(tent->healAmount, 9);
    tent->OnTriggerEnter(*game.player);
    EXPECT_TRUE(particles->activeSelf());
    EXPECT_EQ(Ticks(), (std::vector<std::size_t>{1, 1, 1}));  // the first tick on entry
    world.StepSeconds(1.9);
    EXPECT_EQ(Ticks(), (std::vector<std::size_t>{1, 1, 1}));
    world.StepSeconds(0.2);
    EXPECT_EQ(Ticks(), (std::vector<std::size_t>{2, 2, 2}));
    for (auto& [troop, amounts] : heals) EXPECT_EQ(amounts, (std::vector<int>{-9, -9}));
    tent->OnTriggerExit(*game.player);
    EXPECT_FALSE(particles->activeSelf());
    world.StepSeconds(6);
    EXPECT_EQ(Ticks(), (std::vector<std::size_t>{2, 2, 2}));
}

TEST_F(Healing, ATroopJoiningInsideIsHealedFromTheNextTick) {
    MakeTent(0);
    tent->OnTriggerEnter(*game.player);
    GrowTo(4);
    EXPECT_EQ(Ticks(), (std::vector<std::size_t>{1, 1, 1, 0}));
    world.StepSeconds(2.05);
    EXPECT_EQ(Ticks(), (std::vector<std::size_t>{2, 2, 2, 1}));
    EXPECT_EQ(heals[&Member(3).gameObject()], std::vector<int>{-2});
}

TEST_F(Healing, ASecondEntryWithoutLeavingStartsNoSecondRound) {
    MakeTent(1);
    std::vector<engine::GameObject*> toggles;
    auto toggling = openUI.Subscribe([&](engine::Handle<engine::GameObject> b) { toggles.push_back(b.get()); });
    tent->OnTriggerEnter(*game.player);
    tent->OnTriggerEnter(*game.player);
    EXPECT_EQ(Ticks(), (std::vector<std::size_t>{1, 1, 1}));
    EXPECT_EQ(toggles.size(), 1u);
}

// At the maximum level (level equal to the row count) there is no row of its own: the tent keeps
// healing by the last row's amount.
TEST_F(Healing, AtTheMaximumLevelTheLastRowHolds) {
    MakeTent(3);
    EXPECT_EQ(tent->healAmount, 9);
}

TEST_F(Healing, AnUpgradeRereadsTheAmount) {
    MakeTent(0);
    EXPECT_EQ(tent->healAmount, 2);
    tent->buildingLevel = 1;
    tent->UpgradeBuilding();
    EXPECT_EQ(tent->healAmount, 5);
}

}  // namespace
