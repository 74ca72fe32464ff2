#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Prefab.h"
#include "engine/Subscription.h"
#include "engine/Vector3.h"
#include "game/state/GameEvents.h"

namespace engine {
class Animator;
class CharacterController;
}  // namespace engine

namespace outpost {

class PlayerAIController;
class SaveData;

/// The commander: moves its root by the stick with the capsule mover at a fixed height, and owns
/// the squad and its formation layouts (one per squad size, drawn once and kept).
class CharacterTargetMover : public engine::Component {
public:
    /// One layout: slot i is the target of squad member i.
    struct Formations {
        std::vector<engine::Handle<engine::GameObject>> positions;
    };

    // Set in the scene.
    float speed = 5;
    const engine::Prefab* initialFollower = nullptr;
    engine::Handle<engine::GameObject> formationsBase;  ///< only its height survives the centring
    float formationDistance = 1;
    float positionYOffset = 1.5f;
    SceneObjectEvent* FollowerAddedEvent = nullptr;
    SceneObjectEvent* FollowerRemovedEvent = nullptr;
    /// Optional: shows running ("IsRunning") while the stick moves the commander.
    engine::Handle<engine::Animator> characterAnimator;
    /// Optional: turned to face the way the stick moves the commander.
    engine::Handle<engine::GameObject> characterModel;

    std::vector<engine::Handle<PlayerAIController>> followingPlayers;
    std::vector<Formations> formations;  ///< entry k: the layout for a squad of k + 1
    float HorizontalAxis = 0;
    float VerticalAxis = 0;
    bool IsDisabled = false;
    engine::Handle<engine::CharacterController> Controller;
    float fixedYValue = 0;
    int currentFollowers = 0;
    bool shouldReset = false;
    engine::Vector3 resetPosition;

    const std::vector<engine::Handle<PlayerAIController>>& FollowingPlayers() const { return followingPlayers; }

    void AddFollowerToFormation(PlayerAIController& follower);
    void RemoveFollower(engine::GameObject& follower);
    void RemoveAllFollowers(bool shouldDisableCurrentFollowers);
    void StartFollower(PlayerAIController& controller, engine::GameObject* position);
    void StopFollower(PlayerAIController& controller, engine::GameObject* position);
    /// Teleports the root after every component's per-frame work of this frame, so the
    /// movement step of the same frame cannot undo it.
    void SetPosition(engine::Vector3 position);
    void FollowerAddedEventCallback(engine::Handle<engine::GameObject> follower);
    void FollowerRemovedEventCallback(engine::Handle<engine::GameObject> item);

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    /// The most troops of one type a saved squad brings back.
    static constexpr int kMaxSavedTroopsPerType = 200;

private:
    void SpawnHero();
    void RestoreSavedTroops(const SaveData& data);
    void BuildFormation(int n);
    /// Slot i of the layout in use, or null when the cache has no such slot.
    engine::GameObject* Slot(std::size_t i) const;
    void RetargetAll();
    void FaceMembers(engine::Vector3 step);

    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace outpost
