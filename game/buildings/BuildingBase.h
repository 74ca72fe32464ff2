#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "game/buildings/BuildingType.h"
#include "game/state/GameEvents.h"

namespace outpost {

class SaveData;

/// Base of the buildings: a persistent level that picks the row of the building's upgrade table,
/// and a trigger zone whose entry and exit by the commander toggle the building's panel.
class BuildingBase : public engine::Component {
public:
    // Set in the scene.
    int buildingLevel = 0;  ///< read from the saved record when the building first runs
    int buildingID = 0;     ///< key of the saved record; unique per building
    BuildingType type = BuildingType::TroopRecruitting;
    SceneObjectEvent* OpenBuildingUI = nullptr;
    std::string tagToCheck = "Player";

    int BuildingLevel() const { return buildingLevel; }
    int BuildingID() const { return buildingID; }
    BuildingType Type() const { return type; }

    /// Re-reads the building's parameters after its level changed.
    virtual void UpgradeBuilding() {}
    void Start() override;
    void OnTriggerEnter(engine::GameObject& other) override;
    void OnTriggerExit(engine::GameObject& other) override;

    /// The row for `level`; at or past the end of the table the last row holds (a building at
    /// its maximum level keeps the last row's parameters). Null for an empty table.
    template <class Row>
    static const Row* RowAt(const std::vector<Row>& rows, int level) {
        if (rows.empty()) return nullptr;
        return &rows[static_cast<std::size_t>(std::clamp(level, 0, static_cast<int>(rows.size()) - 1))];
    }

protected:
    /// The commander entered or left the zone; the base only toggles the panel.
    virtual void CommanderEntered(engine::GameObject& /*commander*/) { ToggleUI(); }
    virtual void CommanderExited(engine::GameObject& /*commander*/) { ToggleUI(); }
    void ToggleUI();
    /// The level's tables; null, with an error in the log, when the scene has none.
    const SaveData* Tables() const;
};

}  // namespace outpost
