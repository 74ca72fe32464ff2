#pragma once

#include "engine/Handle.h"
#include "engine/Routine.h"
#include "game/buildings/BuildingBase.h"
#include "game/combat/IKillable.h"

namespace outpost {

class CharacterTargetMover;

/// The medical tent: while the commander stands inside, every troop of the squad is healed by the
/// level's amount every `healRate` seconds, the first time on entry.
class HealAreaController : public BuildingBase {
public:
    float healRate = 1;  ///< seconds between two heal ticks
    int healAmount = 0;  ///< health per tick and troop, from the table
    SceneObjectIntEvent* CharacterHealthDecreasedEvent = nullptr;
    engine::Handle<engine::GameObject> healParticles;
    bool alreadyEntered = false;

    void Start() override;
    void UpgradeBuilding() override;

protected:
    void CommanderEntered(engine::GameObject& commander) override;
    void CommanderExited(engine::GameObject& commander) override;

private:
    /// Reads the squad afresh at every tick, so troops that join meanwhile are healed from the next.
    engine::Routine HealFollowers(engine::Handle<CharacterTargetMover> squad);
    void ReadHealAmount();
    void ShowParticles(bool show) const;
};

}  // namespace outpost
