/*
 * Builds a small scene around one mission and records what its channels announce, so that a test
 * can raise events, step the world and then compare plain counters and vectors. The constructor
 * creates the objects inside `world.Build`, subscribes to the channels and only then steps the
 * first frame. After that a test drives the mission by raising channel events through the helper
 * methods and reads the results from the public fields. The recording callbacks capture `this`, so
 * a fixture has to stay where it was constructed.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/Prefab.h"
#include "game/combat/ObjectPool.h"
#include "game/missions/MissionController.h"
#include "game/missions/MissionObjectController.h"
#include "game/missions/MissionRewindController.h"
#include "game/presentation/LerpObjectToTarget.h"
#include "game/presentation/XTweenAlpha.h"
#include "tests/support/WireChannels.h"
#include "tests/support/GameScene.h"

namespace outpost::testing {

/// Which way the indicator tween was last set to run, and whether it may run.
inline std::string TweenState(const XTweener& tween) {
    // Exactly -1 reads as backward, and other values as forward. The suffixes add up: reversed,
    // disabled and not playing gives "backward off stopped".
    std::string state = tween.reverse == -1 ? "backward" : "forward";
    if (!tween.enabled()) state += " off";
    if (!tween.playing) state += " stopped";
    return state;
}

/// One mission of kind T with a zone (completion and rewind actions), an indicator tween, a
/// reward pickup in the scene's pool and the level channels, plus what those channels said.
template <class T>
class MissionFixture {
public:
    explicit MissionFixture(TestWorld& w, int id = 1) : world(w), game(w) {
        // With waking deferred, the components wake with the ids, values and links assigned below
        // already in place.
        world.Build([&] {
            auto& poolObject = engine::GameObject::Create("Pool");
            pool = &poolObject.AddComponent<ObjectPool>();
            pool->itemsToPool.push_back({&pickup, 3, true, nullptr});
            auto& object = engine::GameObject::Create("Mission");
            object.transform().SetPosition({10, 0, 10});
            mission = &object.AddComponent<T>();
            WireChannels(*mission);
            mission->missionID = id;
            mission->missionFinalValue = 120;
            zone = &engine::GameObject::Create("Zone", &object);
            auto& action = zone->AddComponent<MissionObjectController>();
            action.actionToExecute.Add([this] { completions += 1; });
            auto& rewind = zone->AddComponent<MissionRewindController>();
            rewind.actionToExecute.Add([this] { rewinds += 1; });
            mission->missionZoneObject = zone;
            auto& indicator = engine::GameObject::Create("Indicator", &object);
            tween = &engine::GameObject::Create("Marker", &indicator).AddComponent<XTweenAlpha>();
            tween->resetAndPlayOnEnable = false;  // as the zone markers are set: the mission chooses the way
            // Starts disabled, so `TweenState` includes " off" until something enables the tween.
            tween->SetEnabled(false);
            mission->missionProgressIndicator = &indicator;
        });
        // Entries are kept in order of arrival and repeats are not merged, so a test can check how
        // often and in what order rates were announced.
        subscriptions.push_back(game.Channel<IntIntIntEvent>("MissionCompletionRateEvent")
                                    .Subscribe([this](int id2, int value, int max) { rates.push_back({id2, value, max}); }));
        subscriptions.push_back(game.Channel<IntEvent>("MissionIDCompletedEvent").Subscribe([this](int id2) {
            completedIds.push_back(id2);
            // A later completion overwrites this, so it holds the frame of the latest one.
            completedAtFrame = static_cast<int>(engine::Time::frameCount());
        }));
        subscriptions.push_back(game.Channel<IntPairEvent>("UpdateWorkerUnitsEvent").Subscribe([this](int a, int b) {
            workerUnitEvents.push_back({a, b});
        }));
        subscriptions.push_back(game.Channel<IntEvent>("MissionExitedEvent").Subscribe([this](int id2) { exits.push_back(id2); }));
        // The subscriptions already stand here, so events raised during the first frame are
        // recorded too.
        world.StepFrame();  // everything starts
    }

    void Enable() { game.Channel<IntEvent>("EnableMissionEvent").Raise(mission->missionID); }
    // Takes an id so that a test can also announce the start of a mission other than the fixture's
    // own.
    void StartWork(int id) { game.Channel<IntEvent>("MissionIDStartedEvent").Raise(id); }
    void StartWork() { StartWork(mission->missionID); }
    void StopWork() { game.Channel<IntEvent>("MissionIDStoppedEvent").Raise(mission->missionID); }
    // Looks only at direct children of the pool's object; three children with two active give 2.
    int ActivePickups() const {
        int n = 0;
        for (const auto& child : pool->gameObject().children()) n += child->activeSelf();
        return n;
    }

    struct Rate {
        int id, value, max;
        // Lets a test compare the whole of `rates` with an expected list, such as {{1, 60, 120}}.
        bool operator==(const Rate&) const = default;
    };

    TestWorld& world;
    GameScene game;
    engine::Prefab pickup{"Pickup", [](engine::GameObject& root) { 
        root.AddComponent<XTweenAlpha>();
        root.AddComponent<LerpObjectToTarget>();
    }};
    ObjectPool* pool = nullptr;
    T* mission = nullptr;
    engine::GameObject* zone = nullptr;
    XTweenAlpha* tween = nullptr;
    int completions = 0;
    int rewinds = 0;
    // Stays -1 until a completion arrives.
    int completedAtFrame = -1;
    std::vector<Rate> rates;
    std::vector<int> completedIds;
    std::vector<int> exits;
    std::vector<std::pair<int, int>> workerUnitEvents;
    // Declared last and so destroyed first, before the vectors the callbacks write to and before
    // `game`.
    std::vector<engine::Subscription> subscriptions;
};

}  // namespace outpost::testing
