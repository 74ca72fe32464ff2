#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/Prefab.h"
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

}  // namespace outpost
