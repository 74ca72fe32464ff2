/*
 * Swaps the squad of the commander found by tag for a configured list of troops. The commander is
 * looked up once in Awake, and SwapFollowers logs an error and changes nothing if that found none.
 */
#include "game/squad/FollowerSwapController.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/documents/ComponentRegistration.h"
#include "game/squad/CharacterTargetMover.h"
#include "game/squad/PlayerAIController.h"

namespace outpost {
namespace {
using F = FollowerSwapController;
const auto registration = engine::RegisterComponent<F>("outpost::FollowerSwapController")
                              .Field("followersToAdd", &F::followersToAdd)
                              .Field("shouldDisableCurrentFollowers", &F::shouldDisableCurrentFollowers)
                              .Field("tagToCheck", &F::tagToCheck)
                              .Method("SwapFollowers", &F::SwapFollowers);
}  // namespace

void FollowerSwapController::Awake() {
    if (auto* found = engine::GameObject::FindWithTag(tagToCheck)) player = found->GetComponent<CharacterTargetMover>();
}

void FollowerSwapController::SwapFollowers() {
    if (!player) {
        engine::Debug::LogError("no commander tagged " + tagToCheck + " to swap the squad of", this);
        return;
    }
    // The old squad has to go first: JoinParty announces each newcomer through an event that can
    // add it to the same list, and clearing afterwards would throw the newcomers out too.
    player->RemoveAllFollowers(shouldDisableCurrentFollowers);
    for (auto& follower : followersToAdd)
        if (follower) follower->JoinParty();
}

}  // namespace outpost
