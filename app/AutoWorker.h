#pragma once

#include "engine/Component.h"

namespace outpost {

/// Stands in for the player in headless runs: works every enabled mission by raising its
/// started event on the level's channel, as the commander does when the stick is released.
class AutoWorker : public engine::Component {
public:
    void Update() override;
};

}  // namespace outpost
