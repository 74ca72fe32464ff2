#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace outpost {

class CharacterTargetMover;
class PlayerAIController;

/// Replaces the commander's whole squad with a fixed set of troops (a scene binding).
class FollowerSwapController : public engine::Component {
public:
    std::vector<engine::Handle<PlayerAIController>> followersToAdd;
    bool shouldDisableCurrentFollowers = false;
    std::string tagToCheck = "Player";
    engine::Handle<CharacterTargetMover> player;  ///< looked up by tag when created

    void Awake() override;
    /// Empties the squad (the saved counts of the old troops stay), then lets each new troop join.
    void SwapFollowers();
};

}  // namespace outpost
