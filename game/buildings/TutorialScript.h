#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

namespace outpost {

/// Shows, when the level starts, the guidance of the tutorial stage the player has reached, and
/// takes itself away once the tutorial is over (stage 3).
class TutorialScript : public engine::Component {
public:
    int TutorialStage = 0;
    engine::Handle<engine::GameObject> TutorialMoveItems;
    engine::Handle<engine::GameObject> TutorialMission1Items;
    engine::Handle<engine::GameObject> TutorialHealTentItems;

    void Start() override;
};

}  // namespace outpost
