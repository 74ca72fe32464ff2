#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "game/buildings/TutorialScript.h"

namespace outpost {

/// Records the tutorial stage `TutorialNumber` when the player walks into its trigger; the
/// guidance follows at the next level start.
class TutorialTriggers : public engine::Component {
public:
    engine::Handle<TutorialScript> Tutorial;
    int TutorialNumber = 0;

    void OnTriggerEnter(engine::GameObject& other) override;
};

}  // namespace outpost
