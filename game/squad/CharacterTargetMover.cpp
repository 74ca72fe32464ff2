/*
 * Drives the squad leader from the input axes and keeps the troops behind it assigned to formation
 * slots. Awake hooks up the channels and records the height, Start places the root, creates the
 * hero and then brings back the saved troops, and Update moves the root, which carries the slot
 * objects along beneath it. followingPlayers and formations are tied by index: currentFollowers
 * picks the layout, and member i is sent to slot i of it. A troop joining or leaving by event
 * therefore changes the list first, then the index, then the targets.
 */
#include "game/squad/CharacterTargetMover.h"

#include <algorithm>
#include <string>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Quaternion.h"
#include "engine/RandomSource.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/physics/CharacterController.h"
#include "game/squad/PlayerAIController.h"
#include "game/state/SaveData.h"
#include "game/state/SaveSystem.h"

namespace outpost {
namespace {
using M = CharacterTargetMover;
const auto registration = engine::RegisterComponent<M>("outpost::CharacterTargetMover")
                              .Field("speed", &M::speed).AtLeast(0)
                              .Field("initialFollower", &M::initialFollower)
                              .Field("formationsBase", &M::formationsBase)
                              .Field("formationDistance", &M::formationDistance).AtLeast(0)
                              .Field("positionYOffset", &M::positionYOffset)
                              .Field("FollowerAddedEvent", &M::FollowerAddedEvent)
                              .Field("FollowerRemovedEvent", &M::FollowerRemovedEvent)
                              .Field("characterAnimator", &M::characterAnimator)
                              .Field("characterModel", &M::characterModel)
                              .Field("IsDisabled", &M::IsDisabled)
                              .Method("RemoveAllFollowers", &M::RemoveAllFollowers);

// Gives the side of the smallest square grid with at least n cells: for n = 5, g goes 1, 2, 3 and
// stops because 9 >= 5, while n = 4 gives 2.
int GridSize(int n) {
    int g = 1;
    while (g * g < n) ++g;
    return g;
}
}  // namespace

void CharacterTargetMover::Awake() {
    // Taken before Start may move the root to a checkpoint, so Update restores the height the
    // scene gave and not the checkpoint's.
    fixedYValue = transform().position().y;
    // Both handlers capture this, so their subscriptions are kept in subscriptions_ for OnDestroy
    // to drop. A channel left unset is skipped.
    if (FollowerAddedEvent)
        subscriptions_.push_back(FollowerAddedEvent->Subscribe(
            [this](engine::Handle<engine::GameObject> follower) { FollowerAddedEventCallback(follower); }));
    if (FollowerRemovedEvent)
        subscriptions_.push_back(FollowerRemovedEvent->Subscribe(
            [this](engine::Handle<engine::GameObject> item) { FollowerRemovedEventCallback(item); }));
    Controller = GetComponent<engine::CharacterController>();
}

void CharacterTargetMover::OnDestroy() { subscriptions_.clear(); }

// The checkpoint move comes first because SpawnHero and RestoreSavedTroops place their figures by
// the root's position. Without loaded save data the root stays where it is and no troops are
// restored.
void CharacterTargetMover::Start() {
    auto* save = SaveSystem::Instance();
    SaveData* data = save && save->saveData ? &*save->saveData : nullptr;
    if (data && data->PastCheckpoint && data->checkpointStart)
        transform().SetPosition(data->checkpointStart->transform().position());
    SpawnHero();
    if (data) RestoreSavedTroops(*data);
}

void CharacterTargetMover::SpawnHero() {
    const engine::Vector3 root = transform().position();
    if (initialFollower) {
        // The hero stands positionYOffset below the root: with the default 1.5 and a root at y =
        // 1.5 it is placed at 0.
        auto& hero = engine::Instantiate(*initialFollower, {root.x, root.y - positionYOffset, root.z},
                                         engine::Quaternion::identity());
        hero.transform().SetParent(&transform(), true);
        hero.SetActive(true);
        if (auto* controller = hero.GetComponent<PlayerAIController>()) followingPlayers.emplace_back(controller);
        else engine::Debug::LogError("the hero template carries no troop controller", this);
    }
    currentFollowers = 0;
    // The layout for a squad of one has the commander's own object as its only slot, so the hero's
    // target is the root itself. It must be in place before troops join, because later layouts are
    // appended and found by squad size minus one.
    formations.push_back(Formations{{engine::Handle<engine::GameObject>(&gameObject())}});
    for (std::size_t i = 0; i < followingPlayers.size(); ++i) {
        if (auto* member = followingPlayers[i].get()) {
            StartFollower(*member, Slot(i));
            member->UpdatePlayerRank();
        }
    }
}

void CharacterTargetMover::RestoreSavedTroops(const SaveData& data) {
    const engine::Vector3 root = transform().position();
    auto* parent = transform().parent();
    // Saved troops were counted when they joined; rebuilding the squad must not count them twice.
    for (const auto& record : data.playerSavedTroops.troopData) {
        // SpawnHero has already made the hero, so a saved hero record would produce a second one.
        if (record.unitType == PlayerAIType::Hero) continue;
        auto found = data.playerAITypes.find(record.unitType);
        if (found == data.playerAITypes.end() || !found->second) {
            engine::Debug::LogError("no template for saved troop type " + std::to_string(static_cast<int>(record.unitType)),
                                    this);
            continue;
        }
        // A damaged save must not stall the start building millions of troops.
        int amount = record.amount;
        if (amount > kMaxSavedTroopsPerType) {
            engine::Debug::LogWarning("saved troops of type " + std::to_string(static_cast<int>(record.unitType)) +
                                          " cut from " + std::to_string(amount) + " to " +
                                          std::to_string(kMaxSavedTroopsPerType),
                                      this);
            amount = kMaxSavedTroopsPerType;
        }
        // A zero or negative saved amount makes no troops.
        for (int k = 0; k < amount; ++k) {
            auto& troop = engine::Instantiate(*found->second);
            // Beside the commander, at the hero template's height: where the squad stands, whatever
            // height the troop's own template gives.
            const float y = initialFollower ? initialFollower->position.y : troop.transform().position().y;
            troop.transform().SetPosition({root.x, y, root.z});
            if (parent) troop.transform().SetParent(parent, true);
            // Activation comes before joining, because a troop fetches its path-finding agent when
            // enabled and joining calls StartFollowing at once.
            troop.SetActive(true);
            if (auto* controller = troop.GetComponent<PlayerAIController>()) AddFollowerToFormation(*controller);
        }
    }
}

// Appends the troop, selects the layout for the new squad size and sends the whole squad to its
// slots again, since another size means another layout. A refused troop is switched off and leaves
// the list untouched.
void CharacterTargetMover::AddFollowerToFormation(PlayerAIController& follower) {
    if (follower.ShouldNotBeAddedToParty) {
        follower.gameObject().SetActive(false);
        return;
    }
    // The hero hangs under the root and is carried by it. Other troops become siblings of the
    // root, so its movement does not drag them and they walk to their slots themselves.
    if (follower.unitType == PlayerAIType::Hero) {
        follower.transform().SetParent(&transform(), true);
        const engine::Vector3 root = transform().position();
        follower.transform().SetPosition({root.x, root.y - positionYOffset, root.z});
    } else {
        follower.transform().SetParent(transform().parent(), true);
    }
    followingPlayers.emplace_back(&follower);
    // An index into formations, not a head count: 4 members give 3, the layout with 4 slots.
    currentFollowers = static_cast<int>(followingPlayers.size()) - 1;
    // A layout is built only when the squad reaches a size for the first time. A squad that
    // shrinks from 4 to 2 and grows to 3 again gets its earlier layout for 3 back.
    if (formations.size() < followingPlayers.size()) BuildFormation(static_cast<int>(followingPlayers.size()));
    RetargetAll();
}

// Scatters n slots over distinct random cells of a square grid, then shifts the group so that
// their average lies on the root in x and z. The slots sit below the root and follow it without
// further work. n must be at least 1, as the average divides by it.
void CharacterTargetMover::BuildFormation(int n) {
    const int g = GridSize(n);
    std::vector<bool> taken(static_cast<std::size_t>(g * g), false);
    auto& center = engine::GameObject::Create("FormationCenter");
    auto& group = engine::GameObject::Create("Formation-" + std::to_string(n));
    group.transform().SetParent(&transform(), true);
    group.transform().SetPosition(formationsBase ? formationsBase->transform().position() : transform().position());
    center.transform().SetParent(&group.transform(), true);

    Formations layout;
    engine::Vector3 sum;
    for (int i = 0; i < n; ++i) {
        int r = 0, c = 0;
        // Redraws until the cell is free. This ends because n is at most g * g: for n = 5 there
        // are nine cells, so one is still open for each slot.
        do {
            r = engine::Random::Range(0, g);
            c = engine::Random::Range(0, g);
        } while (taken[static_cast<std::size_t>(r * g + c)]);
        taken[static_cast<std::size_t>(r * g + c)] = true;
        auto& slot = engine::GameObject::Create("Position-" + std::to_string(i));
        slot.transform().SetParent(&group.transform(), false);
        slot.transform().SetLocalPosition({formationDistance * static_cast<float>(r), 0, formationDistance * static_cast<float>(c)});
        layout.positions.emplace_back(&slot);
        sum += slot.transform().position();
    }
    const engine::Vector3 mean = sum / static_cast<float>(n);
    center.transform().SetPosition(mean);
    center.transform().SetParent(&transform(), true);
    // The mean is converted to the root's local space because the shift applies to the group's
    // local position. With the mean at local x = 1.5 and the group at 0.5, the group moves to -1
    // and the mean lands on 0.
    const engine::Vector3 v = transform().InverseTransformPoint(mean);
    const engine::Vector3 local = group.transform().localPosition();
    group.transform().SetLocalPosition({local.x - v.x, local.y, local.z - v.z});
    formations.push_back(std::move(layout));
}

// Null also stands for a slot object that no longer exists, so callers must either accept a null
// target or skip the member.
engine::GameObject* CharacterTargetMover::Slot(std::size_t i) const {
    const auto index = static_cast<std::size_t>(currentFollowers);
    if (index >= formations.size() || i >= formations[index].positions.size()) return nullptr;
    return formations[index].positions[i].get();
}

// Needed after each change of the squad: losing a member moves those behind it down one index, and
// a new size selects another layout.
void CharacterTargetMover::RetargetAll() {
    for (std::size_t i = 0; i < followingPlayers.size(); ++i)
        if (auto* member = followingPlayers[i].get()) StartFollower(*member, Slot(i));
}

void CharacterTargetMover::StartFollower(PlayerAIController& controller, engine::GameObject* position) {
    controller.Target = position;
    controller.StartFollowing();
}

void CharacterTargetMover::StopFollower(PlayerAIController& controller, engine::GameObject* position) {
    controller.Target = position;
    controller.StopFollowing();
}

// Detaches the object, updates the save and shrinks the list, but does not send the remaining
// members to new slots. The caller has to run RetargetAll afterwards, as
// FollowerRemovedEventCallback does.
void CharacterTargetMover::RemoveFollower(engine::GameObject& follower) {
    follower.transform().SetParent(nullptr, true);
    auto* controller = follower.GetComponent<PlayerAIController>();
    if (auto* save = SaveSystem::Instance(); save && controller) save->RemovePlayerTroop(*controller);
    std::erase_if(followingPlayers, [&](const auto& member) { return member.get() == controller; });
    // Clamped so that an emptied squad selects entry 0 and not -1, which Slot would cast to a huge
    // unsigned index.
    currentFollowers = std::max(0, static_cast<int>(followingPlayers.size()) - 1);
}

// Releases the hero along with the troops. The list and currentFollowers are reset only after the
// loop, because Slot(i) needs the old index to find each member's slot. The layouts stay cached
// for a squad formed later.
void CharacterTargetMover::RemoveAllFollowers(bool shouldDisableCurrentFollowers) {
    for (std::size_t i = 0; i < followingPlayers.size(); ++i) {
        auto* member = followingPlayers[i].get();
        if (!member) continue;
        StopFollower(*member, Slot(i));
        member->transform().SetParent(nullptr, true);
        if (shouldDisableCurrentFollowers) member->gameObject().SetActive(false);
    }
    followingPlayers.clear();
    currentFollowers = 0;
}

// Only records the request for LateUpdate; of several calls before it runs, the last position
// wins.
void CharacterTargetMover::SetPosition(engine::Vector3 position) {
    shouldReset = true;
    resetPosition = position;
}

void CharacterTargetMover::FollowerAddedEventCallback(engine::Handle<engine::GameObject> follower) {
    auto* controller = follower ? follower->GetComponent<PlayerAIController>() : nullptr;
    if (!controller) return;
    AddFollowerToFormation(*controller);
    // A troop the party refused must not come back at the next launch either.
    if (controller->ShouldNotBeAddedToParty) return;
    if (auto* save = SaveSystem::Instance()) save->AddPlayerTroop(*controller);
}

void CharacterTargetMover::FollowerRemovedEventCallback(engine::Handle<engine::GameObject> item) {
    if (!item) return;
    RemoveFollower(*item);
    RetargetAll();
}

void CharacterTargetMover::Update() {
    // While disabled the axes are not read, but the movement below still uses the values they
    // hold, so they must be zero for the commander to stand still.
    if (!IsDisabled) {
        HorizontalAxis = engine::Input::GetAxis("Horizontal");
        VerticalAxis = engine::Input::GetAxis("Vertical");
    }
    const float dt = engine::Time::deltaTime();
    // Speed is left out here and applied in Move, as facing needs only the direction. Full stick
    // at dt = 0.02 gives a step of 0.02 and, with speed 5, a move of 0.1.
    const engine::Vector3 step{HorizontalAxis * dt, 0, VerticalAxis * dt};
    const bool moving = step != engine::Vector3::zero();
    if (moving) FaceMembers(step);
    if (characterAnimator) characterAnimator->SetBool("IsRunning", moving);
    if (moving && characterModel) characterModel->transform().SetRotation(engine::Quaternion::LookRotation(step));
    if (Controller) Controller->Move(transform().TransformDirection(step) * speed);
    // The move may have changed the height, so the root is put back to fixedYValue in every frame,
    // even without stick input.
    const engine::Vector3 p = transform().position();
    transform().SetPosition({p.x, fixedYValue, p.z});
}

// The hero faces the stick's motion because it rides on the root, while the others face the slot
// they are walking to. The height difference is dropped so that no figure tilts, and a troop
// without a slot keeps its rotation.
void CharacterTargetMover::FaceMembers(engine::Vector3 step) {
    for (std::size_t i = 0; i < followingPlayers.size(); ++i) {
        auto* member = followingPlayers[i].get();
        if (!member) continue;
        engine::Vector3 direction = step;
        if (member->unitType != PlayerAIType::Hero) {
            auto* slot = Slot(i);
            if (!slot) continue;
            const engine::Vector3 from = member->transform().position();
            const engine::Vector3 to = slot->transform().position();
            direction = {to.x - from.x, 0, to.z - from.z};
        }
        // Standing on its slot gives no direction to face.
        if (direction.sqrMagnitude() > 1e-12f) member->transform().SetRotation(engine::Quaternion::LookRotation(direction));
    }
}

// Clearing the flag makes each request act once. The requested height lasts only until the next
// Update, which restores fixedYValue.
void CharacterTargetMover::LateUpdate() {
    if (!shouldReset) return;
    shouldReset = false;
    transform().SetPosition(resetPosition);
}

}  // namespace outpost
