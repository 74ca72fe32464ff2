#pragma once

#include "levels/LevelFile.h"

namespace engine {
class Assets;
}

namespace outpost {

/// What makes a built level visible: ground per chunk, a disc and a world-space progress bar
/// per mission zone, the checkpoint, the commander marker, the sun, the following camera and a
/// title line over the screen.
/// Runs after `LevelBuilder` on the objects it made.
class LevelVisuals {
public:
    LevelVisuals(const LevelFile& level, engine::Assets& assets) : level_(level), assets_(assets) {}
    void Add();

private:
    void AddLighting();
    void AddGround();
    void AddMissions();
    void AddMarkers();
    void AddCamera();
    void AddHud();

    const LevelFile& level_;
    engine::Assets& assets_;
};

}  // namespace outpost
