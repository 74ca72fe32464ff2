/*
 * Builds the smallest level that game tests share, inside one world.Build call. The scene keeps
 * plain pointers to what it creates and does not own it.
 */
#include "tests/support/GameScene.h"

#include "game/state/SaveData.h"
#include "game/state/SaveSystem.h"
#include "tests/support/WireChannels.h"

namespace outpost::testing {

PlayerRanksData GameScene::DefaultRanks() {
    return PlayerRanksData{{{1, 1, 10, "Private"}, {1.1f, 1.1f, 30, "Corporal"}, {1.2f, 1.2f, 60, "Sergeant"},
                            {1.3f, 1.3f, 100, "Captain"}}};
}

GameScene::GameScene(TestWorld& w, PlayerRanksData ranks) : world(w), assets(w.engine().assets()) {
    world.Build([&] {
        auto& saveObject = engine::GameObject::Create("SaveSystem");
        data = &saveObject.AddComponent<SaveData>();
        data->playerDamageModifierPerRank = std::move(ranks);
        // SaveSystem gets the SaveData created just before it, and its channels are wired before
        // Build ends.
        save = &saveObject.AddComponent<SaveSystem>();
        save->saveData = data;
        WireChannels(*save);
        player = &engine::GameObject::Create("Commander");
        player->SetTag("Player");
    });
}

}  // namespace outpost::testing
