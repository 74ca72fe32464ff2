#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "game/state/GameEvents.h"
#include "game/state/PlayerRanksData.h"
#include "tests/support/TestWorld.h"

namespace outpost {
class SaveSystem;
class SaveData;
}  // namespace outpost

namespace outpost::testing {

/// The parts of a level most game tests need: the save system with its records and a rank
/// table, a player, and the level's channels.
class GameScene {
public:
    explicit GameScene(TestWorld& world, PlayerRanksData ranks = DefaultRanks());

    /// Ranks needing 10, 30 and 60 cumulative worker units; names "Private" .. "Captain".
    static PlayerRanksData DefaultRanks();

    TestWorld& world;
    engine::Assets& assets;
    SaveSystem* save = nullptr;
    SaveData* data = nullptr;
    engine::GameObject* player = nullptr;

    template <class T>
    T& Channel(const std::string& name) {
        return assets.Get<T>(name);
    }
};

}  // namespace outpost::testing
