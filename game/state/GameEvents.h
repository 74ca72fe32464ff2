#pragma once

#include <string>

#include "engine/EventChannel.h"
#include "engine/Handle.h"
#include "game/missions/MissionType.h"
#include "game/squad/PlayerAIType.h"

namespace engine {
class GameObject;
}

namespace outpost {

// The payload kinds of the game's event channels.
using VoidEvent = engine::EventChannel<>;
using BoolEvent = engine::EventChannel<bool>;
using IntEvent = engine::EventChannel<int>;
using FloatEvent = engine::EventChannel<float>;
using StringEvent = engine::EventChannel<std::string>;
/// Scene objects travel as handles: a listener may keep one past the raise.
using SceneObjectEvent = engine::EventChannel<engine::Handle<engine::GameObject>>;
/// (value to show, id of the indicator meant)
using IntPairEvent = engine::EventChannel<int, int>;
/// (id, value, maximum)
using IntIntIntEvent = engine::EventChannel<int, int, int>;
/// (building, troop type)
using SceneObjectTroopTypeEvent = engine::EventChannel<engine::Handle<engine::GameObject>, PlayerAIType>;
/// (mission type, mission id, zone object)
using MissionTypeIntSceneObjectEvent = engine::EventChannel<MissionType, int, engine::Handle<engine::GameObject>>;

}  // namespace outpost
