/*
 * Builds a small squad scene for tests: a world, a game scene with its event channels, two prefabs
 * and a commander, wired together in the constructor. Both prefabs hand their root object to
 * Dress, which connects each troop to the same channels the fixture holds. Tests make loose troops
 * with Troop, let them join through GrowTo, and read the outcome from the mover's follower list or
 * the saved troop records.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/navigation/PathfindingAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/Image.h"
#include "game/combat/HealthSliderController.h"
#include "game/combat/IKillable.h"
#include "game/squad/CharacterTargetMover.h"
#include "game/squad/HeroAIController.h"
#include "game/squad/PlayerAIController.h"
#include "game/state/SaveData.h"
#include "tests/support/GameScene.h"
#include "tests/support/TestWorld.h"

namespace outpost::testing {

/// A commander at (0, 2, 0) with a capsule mover and a hero template, the squad and health
/// channels, and troop templates (health 100, damage 10) with an agent, an animator, a firing
/// effect, a live body, a ragdoll and a reversed health bar.
struct SquadFixture : ::testing::Test {
    // Declaration order matters: the scene takes the world and the channels are looked up in the
    // scene, so each must be initialised after the one it needs.
    TestWorld world;
    GameScene game{world};
    // The mover and the dressed troops get the address of this same channel, which is what
    // connects them.
    SceneObjectEvent& added = game.Channel<SceneObjectEvent>("FollowerAddedEvent");
    SceneObjectEvent& removed = game.Channel<SceneObjectEvent>("FollowerRemovedEvent");
    SceneObjectIntEvent& health = game.Channel<SceneObjectIntEvent>("CharacterHealthDecreasedEvent");
    SceneObjectEvent& killed = game.Channel<SceneObjectEvent>("CharacterKilledEvent");
    StringEvent& rankUpdated = game.Channel<StringEvent>("PlayerRankUpdatedEvent");
    // The callback captures this, so the fixture must stay in place and outlive the prefab's use.
    // The hero is dressed without a pathfinding agent.
    engine::Prefab hero{"Hero", [this](engine::GameObject& root) { Dress<HeroAIController>(root, PlayerAIType::Hero, false); }};
    engine::Prefab rifleman{"Rifleman", [this](engine::GameObject& root) {
                                Dress<PlayerAIController>(root, PlayerAIType::Rifleman, true);
                            }};
    engine::GameObject* base = nullptr;
    CharacterTargetMover* mover = nullptr;

    SquadFixture() {
        world.Build([&] {
            // Only the rifleman is registered by type; the hero reaches the squad as the mover's
            // initialFollower below.
            game.data->playerAITypes[PlayerAIType::Rifleman] = &rifleman;
            base = &engine::GameObject::Create("FormationsBase");
            base->transform().SetPosition({0, 0.5f, 0});
            auto& root = *game.player;
            root.transform().SetPosition({0, 2, 0});
            root.AddComponent<engine::CharacterController>();
            mover = &root.AddComponent<CharacterTargetMover>();
            mover->initialFollower = &hero;
            mover->formationsBase = base;
            mover->FollowerAddedEvent = &added;
            mover->FollowerRemovedEvent = &removed;
        });
    }

    /// A rifleman standing outside the squad.
    PlayerAIController& Troop(engine::Vector3 at = {5, 0, 5}) {
        // The dereference relies on Dress having added a PlayerAIController to the rifleman's
        // root.
        return *engine::Instantiate(rifleman, at, engine::Quaternion::identity()).GetComponent<PlayerAIController>();
    }
    /// Lets troops announce themselves until the squad has `size` members.
    void GrowTo(std::size_t size) {
        while (mover->followingPlayers.size() < size) Troop().JoinParty();
    }
    // at() throws for an index past the squad's end, so a wrong index fails the test instead of
    // reading stray memory.
    PlayerAIController& Member(std::size_t i) const { return *mover->followingPlayers.at(i); }
    // Gives the amount of the first record of this type. Zero can mean that there is no record or
    // that the record holds zero.
    int SavedCount(PlayerAIType type) const {
        for (auto& record : game.data->playerSavedTroops.troopData)
            if (record.unitType == type) return record.amount;
        return 0;
    }

private:
    // C is the controller class to add. It must have all the fields set below, since hero and
    // rifleman share this wiring.
    template <class C>
    void Dress(engine::GameObject& root, PlayerAIType type, bool withAgent) {
        if (withAgent) root.AddComponent<engine::PathfindingAgent>().maxSpeed = 4;
        auto& body = engine::GameObject::Create("Body", &root);
        auto& ragdoll = engine::GameObject::Create("Ragdoll", &root);
        // The ragdoll starts inactive beside an active body, so a new troop begins in its living
        // form.
        ragdoll.SetActive(false);
        auto& bar = engine::GameObject::Create("HealthUI", &root);
        auto& slider = bar.AddComponent<HealthSliderController>();
        slider.slider = &bar.AddComponent<engine::Image>();
        slider.reversed = true;
        // The bar and the troop's controller use the same health channel.
        slider.CharacterHealthDecreasedEvent = &health;
        auto& shooter = engine::GameObject::Create("MuzzleFlash", &root);
        auto& controller = root.AddComponent<C>();
        controller.unitType = type;
        controller.maxHealth = 100;
        controller.damagePerSecond = 10;
        controller.animator = &root.AddComponent<engine::Animator>();
        controller.troopAI = &body;
        controller.troopRagdoll = &ragdoll;
        controller.healthUI = &bar;
        controller.shooterObject = &shooter;
        controller.FollowerAddedEvent = &added;
        controller.FollowerRemovedEvent = &removed;
        controller.CharacterHealthDecreasedEvent = &health;
        controller.CharacterKilledEvent = &killed;
        controller.PlayerRankUpdatedEvent = &rankUpdated;
    }
};

}  // namespace outpost::testing
