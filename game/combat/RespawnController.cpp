/*
 * Brings the commander back to this object's position when the respawn channel is raised, and
 * optionally hands over a new hero. The callback only starts a routine, because the move is spread
 * over two physics steps: mover off, wait, reposition, wait, mover on. The hero is created last,
 * so it is placed from the commander's new position.
 */
#include "game/combat/RespawnController.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/RoutineScheduler.h"
#include "engine/Transform.h"
#include "engine/documents/ComponentRegistration.h"
#include "game/squad/CharacterTargetMover.h"
#include "game/squad/PlayerAIController.h"

namespace outpost {
namespace {
using R = RespawnController;
const auto registration = engine::RegisterComponent<R>("outpost::RespawnController")
                              .Field("RespawnEvent", &R::RespawnEvent)
                              .Field("heroFollower", &R::heroFollower);

// The hero stands this far below the commander root: a fixed figure, not the mover's offset.
constexpr float kHeroBelowCommander = 1.5f;
}  // namespace

void RespawnController::Awake() {
    // Looked up once, here. Respawn reports an error if the handle is empty by then.
    playerGO = engine::GameObject::FindWithTag("Player");
    if (!RespawnEvent) return;
    subscriptions_.push_back(RespawnEvent->Subscribe([this](bool withNewHero) { RespawnEventCallback(withNewHero); }));
}

void RespawnController::RespawnEventCallback(bool withNewHero) { StartRoutine("Respawn", Respawn(withNewHero)); }

engine::Routine RespawnController::Respawn(bool withNewHero) {
    engine::GameObject* commander = playerGO.get();
    if (!commander) {
        engine::Debug::LogError("no commander tagged Player to bring back", this);
        co_return;
    }
    // Held as a handle because it is used again after two waits, during which the component may be
    // destroyed.
    engine::Handle<CharacterTargetMover> mover = commander->GetComponent<CharacterTargetMover>();
    if (mover) mover->SetEnabled(false);
    co_await engine::WaitFixedStep{};

    // The raw pointer from before the wait may be stale, so it is fetched again from the handle; a
    // commander destroyed meanwhile ends the routine.
    if (!(commander = playerGO.get())) co_return;
    const engine::Vector3 here = transform().position();
    // Only x and z come from the respawn point. With the point at (10, 0, 5) and the commander at
    // height 2, the commander lands at (10, 2, 5).
    commander->transform().SetPosition({here.x, commander->transform().position().y, here.z});
    co_await engine::WaitFixedStep{};

    // Comes before the hero check, so the mover is switched back on for a respawn without a new
    // hero too.
    if (mover) mover->SetEnabled(true);
    if (!withNewHero || !(commander = playerGO.get())) co_return;
    GiveNewHero(*commander);
}

void RespawnController::GiveNewHero(engine::GameObject& commander) {
    if (!heroFollower) {
        engine::Debug::LogError("no hero template to give the commander", this);
        return;
    }
    const engine::Vector3 at = commander.transform().position();
    // A commander at height 1.5 gets a hero at height 0, directly below and unrotated.
    engine::GameObject& hero = engine::Instantiate(*heroFollower, {at.x, at.y - kHeroBelowCommander, at.z},
                                                   engine::Quaternion::identity());
    hero.SetActive(true);
    auto* controller = hero.GetComponent<PlayerAIController>();
    // The new object stays in the scene in this case, but it gets no rank update and does not join
    // the party.
    if (!controller) {
        engine::Debug::LogError("the hero template carries no troop controller", this);
        return;
    }
    controller->UpdatePlayerRank();
    controller->JoinParty();
}

}  // namespace outpost
