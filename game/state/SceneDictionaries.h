#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/Prefab.h"
#include "game/buildings/BuildingType.h"
#include "game/buildings/BuyButtonData.h"
#include "game/missions/MissionType.h"
#include "game/squad/PlayerAIType.h"

namespace engine {
class GameObject;
}

namespace outpost {

/// A list of scene objects (the value type of the mission props dictionary).
struct SceneObjectList {
    std::vector<engine::Handle<engine::GameObject>> list;
};

// Maps configured in the scene.
using MissionTypeSceneObjectListDictionary = std::map<MissionType, SceneObjectList>;
using MissionTypeStringDictionary = std::map<MissionType, std::string>;
using PlayerTypeSceneObjectDictionary = std::map<PlayerAIType, const engine::Prefab*>;
/// Building type to the scene object of its panel.
using BuildingTypeSceneObjectDictionary = std::map<BuildingType, engine::Handle<engine::GameObject>>;
using PlayerAITypeBuyButtonDataDictionary = std::map<PlayerAIType, BuyButtonData>;

}  // namespace outpost
