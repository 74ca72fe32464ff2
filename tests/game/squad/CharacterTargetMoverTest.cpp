/*
 * Checks how the commander gathers a squad, hands out places in a formation and moves. The first
 * stepped frame is when it starts up, so saved troops, templates and the checkpoint must be set
 * before that frame, and joins and removals come after it. Once the squad has more than one
 * member, member i of n targets slot i of the layout stored at index n - 1, and any change of size
 * moves the squad to another layout. Saved counts are kept beside the member list and can differ
 * from it, which several tests rely on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/animation/Animator.h"
#include "tests/game/squad/SquadFixture.h"

namespace {

using engine::Vector3;
using outpost::PlayerAIType;
using outpost::testing::SquadFixture;

using Commander = SquadFixture;

// The hero is member 0 but is not counted in currentFollowers. A layout for a squad of one is
// stored as well, even though the hero targets the root and not a slot.
TEST_F(Commander, StartsWithTheHeroAloneUnderTheRootTargetingTheRootItself) {
    world.StepFrame();
    ASSERT_EQ(mover->followingPlayers.size(), 1u);
    auto& heroTroop = Member(0);
    EXPECT_EQ(heroTroop.unitType, PlayerAIType::Hero);
    EXPECT_EQ(heroTroop.transform().parent(), &game.player->transform());
    EXPECT_EQ(heroTroop.transform().position(), (Vector3{0, 0.5f, 0}));  // 1.5 below the root
    EXPECT_EQ(heroTroop.Target.get(), game.player);
    EXPECT_EQ(mover->currentFollowers, 0);
    EXPECT_EQ(mover->formations.size(), 1u);
}

// Each layout: n distinct cells of the smallest square grid holding n, level with the
// formations base, centred on the commander, under a group named for the squad size.
TEST_F(Commander, LayoutsAreDistinctCellsOfTheSmallestGridCentredOnTheCommander) {
    world.StepFrame();
    mover->transform().SetPosition({3, 2, -4});
    // Each pair is a squad size and the side of its grid, the square root of the size rounded up.
    // The sizes sit on both sides of a full square: 4 fits a side of 2, 5 needs 3, 9 still fits 3,
    // 10 needs 4.
    const std::pair<int, int> sizes[] = {{2, 2}, {4, 2}, {5, 3}, {9, 3}, {10, 4}, {16, 4}, {17, 5}};
    for (auto [n, g] : sizes) {
        SCOPED_TRACE("squad of " + std::to_string(n));
        GrowTo(static_cast<std::size_t>(n));
        const auto& slots = mover->formations.at(static_cast<std::size_t>(n - 1)).positions;
        ASSERT_EQ(slots.size(), static_cast<std::size_t>(n));
        EXPECT_EQ(slots[0]->transform().parent()->gameObject().name(), "Formation-" + std::to_string(n));
        std::set<std::pair<long, long>> cells;
        Vector3 sum;
        for (int i = 0; i < n; ++i) {
            const auto& slot = slots[static_cast<std::size_t>(i)]->transform();
            EXPECT_EQ(slot.gameObject().name(), "Position-" + std::to_string(i));
            const Vector3 local = slot.localPosition();
            // Rounding to whole numbers gives the cell of a slot despite small float errors. Two
            // slots in one cell would leave the set smaller than n.
            cells.insert({std::lround(local.x), std::lround(local.z)});
            EXPECT_GE(local.x, 0.0f);
            // Cells are one unit apart and start at 0, so the last one is at g - 1. For a side of
            // 3 the limit is 2.5, which lets 2 through and rejects 3.
            EXPECT_LT(local.x, static_cast<float>(g) - 0.5f);
            EXPECT_GE(local.z, 0.0f);
            EXPECT_LT(local.z, static_cast<float>(g) - 0.5f);
            // The commander stands at height 2 and the slots lie 1.5 below, at the height the hero
            // starts with.
            EXPECT_FLOAT_EQ(slot.position().y, 0.5f);
            sum += slot.position();
        }
        EXPECT_EQ(cells.size(), static_cast<std::size_t>(n));
        // It is the average of the slots in use that must lie on the commander, not the middle of
        // the grid. Five troops leave four cells of a 3 by 3 grid empty, and the offset has to
        // allow for that.
        EXPECT_NEAR(sum.x / static_cast<float>(n), 3.0f, 1e-4f);
        EXPECT_NEAR(sum.z / static_cast<float>(n), -4.0f, 1e-4f);
        // This includes the hero, who leaves the root as target and takes slot 0 as soon as there
        // is a second member.
        for (int i = 0; i < n; ++i) EXPECT_EQ(Member(static_cast<std::size_t>(i)).Target.get(), slots[static_cast<std::size_t>(i)].get());
    }
}

// No frame is stepped between the move and the check, so the slots must follow through their place
// in the transform hierarchy and not through an update.
TEST_F(Commander, SlotsMoveWithTheCommander) {
    world.StepFrame();
    GrowTo(3);
    const Vector3 before = Member(2).Target->transform().position();
    mover->transform().SetPosition({10, 2, 0});
    EXPECT_EQ(Member(2).Target->transform().position(), before + Vector3(10, 0, 0));
}

TEST_F(Commander, ALayoutIsDrawnOncePerSizeAndComesBackAfterShrinkingAndGrowing) {
    world.StepFrame();
    GrowTo(4);
    // A copy, so that the slots of the first drawing can be compared with those in use after the
    // squad has shrunk and grown again.
    auto layout = mover->formations[3].positions;
    removed.Raise(&Member(3).gameObject());
    ASSERT_EQ(mover->followingPlayers.size(), 3u);
    EXPECT_EQ(Member(2).Target.get(), mover->formations[2].positions[2].get());
    GrowTo(4);
    // Still one layout for each size from 1 to 4: growing back to 4 must reuse the stored one
    // instead of adding a fifth.
    EXPECT_EQ(mover->formations.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(Member(i).Target.get(), layout[i].get());
}

TEST_F(Commander, RemovingAMemberMovesTheLaterOnesDownOneSlot) {
    world.StepFrame();
    GrowTo(5);
    // Taken before the removal, because afterwards the same indexes name other troops.
    auto* third = &Member(3);
    auto* fourth = &Member(4);
    auto& leaving = Member(2);
    removed.Raise(&leaving.gameObject());
    ASSERT_EQ(mover->followingPlayers.size(), 4u);
    EXPECT_EQ(&Member(2), third);
    EXPECT_EQ(&Member(3), fourth);
    // Four members are left, so the layout at index 3 applies, and the troop that was at index 3
    // now stands in slot 2.
    EXPECT_EQ(third->Target.get(), mover->formations[3].positions[2].get());
    EXPECT_EQ(fourth->Target.get(), mover->formations[3].positions[3].get());
    // Four members less the hero.
    EXPECT_EQ(mover->currentFollowers, 3);
    EXPECT_EQ(leaving.transform().parent(), nullptr);
}

TEST_F(Commander, JoinsAndDeparturesMoveTheSavedCountsNeverBelowZero) {
    world.StepFrame();
    GrowTo(3);
    EXPECT_EQ(SavedCount(PlayerAIType::Rifleman), 2);
    EXPECT_EQ(SavedCount(PlayerAIType::Hero), 0);  // the hero is never counted
    removed.Raise(&Member(1).gameObject());
    EXPECT_EQ(SavedCount(PlayerAIType::Rifleman), 1);
    // A stranger leaving still takes one off its type, but the squad keeps its members.
    auto& stranger = Troop();
    removed.Raise(&stranger.gameObject());
    // The count went from 1 to 0 with the first removal. The second would make it -1 and must
    // leave it at 0.
    removed.Raise(&stranger.gameObject());
    EXPECT_EQ(SavedCount(PlayerAIType::Rifleman), 0);
    EXPECT_EQ(mover->followingPlayers.size(), 2u);
}

// Clearing the squad removes the hero too, so the next troop becomes member 0 and targets the
// root. It is not treated as a hero otherwise: it keeps its position and is not placed under the
// root.
TEST_F(Commander, AfterRemoveAllFollowersTheNextTroopIsMemberZeroTargetingTheRoot) {
    world.StepFrame();
    GrowTo(3);
    // A handle of its own, since the list it comes from is emptied by the next call.
    auto oldTroop = mover->followingPlayers[1];
    mover->RemoveAllFollowers(true);
    EXPECT_TRUE(mover->followingPlayers.empty());
    EXPECT_FALSE(oldTroop->gameObject().activeSelf());
    EXPECT_EQ(SavedCount(PlayerAIType::Rifleman), 2);  // left alone
    auto& next = Troop({7, 0, 7});
    next.JoinParty();
    ASSERT_EQ(mover->followingPlayers.size(), 1u);
    EXPECT_EQ(&Member(0), &next);
    EXPECT_EQ(next.Target.get(), game.player);
    EXPECT_NE(next.transform().parent(), &game.player->transform());
    EXPECT_EQ(next.transform().position(), (Vector3{7, 0, 7}));
}

TEST_F(Commander, MovesByTheStickAtSpeedAndHoldsItsHeight) {
    world.StepFrame();
    engine::Input::SetAxis("Horizontal", 1);
    engine::Input::SetAxis("Vertical", -0.5f);
    // Sixty frames are one second at 5 units a second. The axes are scaled separately: a stick of
    // (1, -0.5) gives 5 and -2.5, while one cut to length 1 would give about 4.47 and -2.24.
    world.StepFrames(60);
    const Vector3 p = mover->transform().position();
    EXPECT_NEAR(p.x, 5.0f, 0.05f);
    EXPECT_NEAR(p.z, -2.5f, 0.05f);
    EXPECT_FLOAT_EQ(p.y, 2.0f);
}

TEST_F(Commander, ShowsRunningAndFacesItsFigureAlongTheStickAndKeepsTheFacingWhenItStops) {
    auto& animator = engine::GameObject::Create("Figure").AddComponent<engine::Animator>();
    auto& model = engine::GameObject::Create("Model", &mover->gameObject());
    mover->characterAnimator = &animator;
    mover->characterModel = &model;
    world.StepFrame();
    EXPECT_FALSE(animator.GetBool("IsRunning"));
    engine::Input::SetAxis("Vertical", -1);
    world.StepFrames(3);
    EXPECT_TRUE(animator.GetBool("IsRunning"));
    EXPECT_NEAR(model.transform().forward().z, -1.0f, 1e-4f);
    // A centred stick has no direction to face, so the figure must keep the last one instead of
    // turning to a default.
    engine::Input::SetAxis("Vertical", 0);
    world.StepFrame();
    EXPECT_FALSE(animator.GetBool("IsRunning"));
    EXPECT_NEAR(model.transform().forward().z, -1.0f, 1e-4f);
}

TEST_F(Commander, WhileDisabledKeepsMovingWithTheLastStickValues) {
    world.StepFrame();
    engine::Input::SetAxis("Horizontal", 1);
    world.StepFrame();
    mover->IsDisabled = true;
    // The stick is centred only after disabling. If it were still read, the commander would stop,
    // but 30 frames at the remembered full deflection carry it 2.5 units.
    engine::Input::SetAxis("Horizontal", 0);
    const float x = mover->transform().position().x;
    world.StepFrames(30);
    EXPECT_NEAR(mover->transform().position().x - x, 2.5f, 0.05f);
}

TEST_F(Commander, SetPositionLandsAfterTheMovementStepOfTheSameFrame) {
    world.StepFrame();
    engine::Input::SetAxis("Horizontal", 1);
    // The position is held back until the frame's movement is done. Applied at once, it would be
    // followed by a step of 5/60, and x would end near 20.083 instead of exactly 20.
    mover->SetPosition({20, 2, 20});
    world.StepFrame();
    EXPECT_EQ(mover->transform().position(), (Vector3{20, 2, 20}));
    world.StepFrame();
    EXPECT_GT(mover->transform().position().x, 20.0f);  // and moves on from there
}

TEST_F(Commander, SavedTroopsComeBackAtStartWithoutBeingCountedAgainAndSavedHeroesAreSkipped) {
    // The three saved heroes add nobody, so the squad is the starting hero and two riflemen.
    // Counting the riflemen again as they join would raise their saved count from 2 to 4.
    game.data->playerSavedTroops.troopData = {{PlayerAIType::Hero, 3}, {PlayerAIType::Rifleman, 2}};
    world.StepFrame();
    ASSERT_EQ(mover->followingPlayers.size(), 3u);
    EXPECT_EQ(Member(0).unitType, PlayerAIType::Hero);
    EXPECT_EQ(Member(1).unitType, PlayerAIType::Rifleman);
    EXPECT_EQ(Member(2).unitType, PlayerAIType::Rifleman);
    EXPECT_EQ(SavedCount(PlayerAIType::Rifleman), 2);
    EXPECT_EQ(Member(1).transform().parent(), nullptr);  // a sibling of the root
    EXPECT_EQ(Member(2).Target.get(), mover->formations[2].positions[2].get());
}

TEST_F(Commander, SavedTroopsComeBackAtTheHeroTemplatesHeightNotTheirOwn) {
    hero.position = {0, 0.25f, 0};
    // The capture copies the old builder before the assignment replaces it, so the new one can run
    // it first and then raise the troop to height 3. The restored troop must still end at 0.25.
    rifleman.build = [dress = rifleman.build](engine::GameObject& root) {
        dress(root);
        root.transform().SetLocalPosition({0, 3, 0});
    };
    game.data->playerSavedTroops.troopData = {{PlayerAIType::Rifleman, 1}};
    world.StepFrame();
    ASSERT_EQ(mover->followingPlayers.size(), 2u);
    EXPECT_NEAR(Member(1).transform().position().y, 0.25f, 1e-4f);
}

TEST_F(Commander, ADamagedSavedCountBringsBackNoMoreThanTheLimitOfItsType) {
    game.data->playerSavedTroops.troopData = {{PlayerAIType::Rifleman, 2000000000}};
    world.StepFrame();
    // The extra one is the hero. The limit holds for each type, not for the squad as a whole.
    EXPECT_EQ(mover->followingPlayers.size(), 1u + outpost::CharacterTargetMover::kMaxSavedTroopsPerType);
    EXPECT_TRUE(world.Logged("saved troops of type 1 cut from 2000000000 to 200"));
}

TEST_F(Commander, StartsAtTheCheckpointOncePastIt) {
    engine::GameObject* checkpoint = nullptr;
    world.Build([&] {
        checkpoint = &engine::GameObject::Create("Checkpoint");
        checkpoint->transform().SetPosition({30, 2, 30});
    });
    // Set before the first frame, since the commander picks its starting place there. The hero
    // hangs under the root and so comes along.
    game.data->checkpointStart = checkpoint;
    game.data->PastCheckpoint = true;
    world.StepFrame();
    EXPECT_NEAR(mover->transform().position().x, 30.0f, 1e-4f);
    EXPECT_NEAR(Member(0).transform().position().z, 30.0f, 1e-4f);
}

TEST_F(Commander, ARefusedTroopIsDeactivatedInsteadOfJoining) {
    world.StepFrame();
    auto& refused = Troop();
    refused.ShouldNotBeAddedToParty = true;
    mover->AddFollowerToFormation(refused);
    EXPECT_FALSE(refused.gameObject().activeSelf());
    EXPECT_EQ(mover->followingPlayers.size(), 1u);
}

TEST_F(Commander, ARefusedTroopAnnouncedAsAFollowerIsNotSavedButAnAcceptedOneIs) {
    world.StepFrame();
    auto& refused = Troop();
    refused.ShouldNotBeAddedToParty = true;
    // The announcement itself must not raise the saved count: a refused troop counted here would
    // come back from the save later.
    added.Raise(engine::Handle<engine::GameObject>(&refused.gameObject()));
    EXPECT_EQ(SavedCount(PlayerAIType::Rifleman), 0);
    EXPECT_EQ(mover->followingPlayers.size(), 1u);
    Troop().JoinParty();
    EXPECT_EQ(SavedCount(PlayerAIType::Rifleman), 1);
}

TEST_F(Commander, MovingTurnsTroopsToTheirSlotsAndTheHeroAlongTheStepButACentredStickTurnsNobody) {
    world.StepFrame();
    GrowTo(2);
    auto& troop = Member(1);
    // The slot lies almost due east, so the troop has to face along x. Its small offset in z is
    // why the check allows 0.99.
    troop.transform().SetPosition({-20, 0, 0});  // far west of its slot
    engine::Input::SetAxis("Vertical", -1);
    world.StepFrame();
    EXPECT_NEAR(Member(0).transform().forward().z, -1.0f, 1e-4f);
    EXPECT_GT(troop.transform().forward().x, 0.99f);
    engine::Input::SetAxis("Vertical", 0);
    // Set by hand so that a turn towards the slot in the next frame would show.
    troop.transform().SetRotation(engine::Quaternion::identity());
    world.StepFrame();
    EXPECT_EQ(troop.transform().rotation(), engine::Quaternion::identity());
}

}  // namespace
