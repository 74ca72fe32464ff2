#pragma once

#include "game/squad/PlayerAIController.h"

namespace outpost {

/// The commander's own figure: rides on the commander root instead of path-finding, and shows
/// running from the root's motion.
class HeroAIController : public PlayerAIController {
public:
    bool isEnabled = false;

    bool IsEnabled() const { return isEnabled; }

    void OnEnable() override;
    void StartFollowing() override;
    void StopFollowing() override;
    void KillEnemy() override;
    void Update() override;
};

}  // namespace outpost
