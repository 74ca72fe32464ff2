/*
 * Takes an enemy through damage, death, respawn and attack and checks what it leaves in the scene.
 * One health.Raise reaches both the enemy and its bar, and health below zero leads to an
 * announcement on the killed channel and a corpse copied from the inactive body. The channels come
 * from the world's assets, so enemies in the same test hear each other's events and have to filter
 * by object. Targets are made before Enemy() is called, and a target given there is attacked in
 * the first frame, so tests that depend on that step the world before they deal damage.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/EnemyAIController.h"
#include "game/combat/HealthSliderController.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using outpost::EnemyAIController;

/// An enemy soldier (health 100) at (2, 0, 3) turned 90°: a live model, an inactive ragdoll body
/// with a rigid body and a head body above and in front of its centre, a firing effect and a
/// health bar; the shared health and killed channels.
struct Enemies : ::testing::Test {
    outpost::testing::TestWorld world;
    // A reference to the one asset in the world: a copy would be a separate channel that no enemy
    // listens to.
    outpost::SceneObjectIntEvent& health =
        world.engine().assets().Get<outpost::SceneObjectIntEvent>("CharacterHealthDecreasedEvent");
    outpost::SceneObjectEvent& killed = world.engine().assets().Get<outpost::SceneObjectEvent>("CharacterKilledEvent");

    // Each call adds another enemy at the same spot, and earlier ones live on beside it. Without a
    // target the enemy stays idle at its first run.
    EnemyAIController& Enemy(GameObject* target = nullptr) {
        EnemyAIController* enemy = nullptr;
        world.Build([&] {
            auto& root = GameObject::Create("Enemy");
            root.transform().SetPositionAndRotation({2, 0, 3}, Quaternion::Euler(0, 90, 0));
            auto& model = GameObject::Create("Model", &root);
            auto& body = GameObject::Create("Body", &root);
            body.transform().SetLocalPosition({0, 1, 0});
            body.SetActive(false);
            body.AddComponent<engine::BoxCollider>();
            // Keeps the corpse's speed down to the push alone; a fall would bend the direction
            // that is compared with the line from the head.
            body.AddComponent<engine::Rigidbody>().SetUseGravity(false);
            auto& head = GameObject::Create("Head", &body);
            // With the root turned 90° this is (2.4, 1.6, 3) in the world, against (2, 1, 3) for
            // the body, so the push away from it points back and down.
            head.transform().SetLocalPosition({0, 0.6f, 0.4f});
            auto& headBody = head.AddComponent<engine::Rigidbody>();
            auto& effect = GameObject::Create("MuzzleFlash", &root);
            auto& ui = GameObject::Create("EnemyUI", &root);
            auto& bar = GameObject::Create("Bar", &ui).AddComponent<outpost::HealthSliderController>();
            bar.slider = &bar.gameObject().AddComponent<engine::Image>();
            bar.healthLabel = &bar.gameObject().AddComponent<engine::Text>();
            bar.reversed = true;
            // The same channel as the enemy's, so one event lowers the enemy's health and the
            // number on the bar together.
            bar.CharacterHealthDecreasedEvent = &health;
            enemy = &root.AddComponent<EnemyAIController>();
            enemy->CharacterHealthDecreasedEvent = &health;
            enemy->CharacterKilledEvent = &killed;
            enemy->characterAnimator = &root.AddComponent<engine::Animator>();
            enemy->characterModel = &model;
            enemy->characterBody = &body;
            enemy->headBody = &headBody;
            enemy->animationState = "Shooting";
            enemy->objectToEnable = &effect;
            // The enemy gets only the parent object of its bar and has to find and initialize the
            // bar below it by itself.
            enemy->enemyUI = &ui;
            enemy->maxHealth = 100;
            enemy->damagePerSecond = 7;
            enemy->Target = target;
        });
        return *enemy;
    }
    // Corpses are recognised by name among the enemy's direct children, so a corpse renamed or
    // parented elsewhere would not be counted. Those from earlier lives are included.
    static std::vector<GameObject*> Corpses(const EnemyAIController& enemy) {
        std::vector<GameObject*> out;
        for (auto& child : enemy.gameObject().children())
            if (child->name() == "CloneBody") out.push_back(child.get());
        return out;
    }
    static outpost::HealthSliderController& Bar(const EnemyAIController& enemy) {
        return *enemy.enemyUI->GetComponentInChildren<outpost::HealthSliderController>(true);
    }
};

// Changes are raised in order, positive for damage and negative for a heal. The deaths are
// announcements on the killed channel, which can outnumber the corpses.
struct HealthCase {
    const char* name;
    std::vector<int> changes;
    int health;
    bool dead;
    std::size_t deaths;
};

// Death needs a result below zero: 100 - 100 = 0 is alive, one more point gives -1, which kills
// and is then shown as 0. Heals are simply added, as in 100 - 30 + 40 = 110.
TEST_F(Enemies, DamageKillsOnlyBelowZeroAndHealsHaveNoCeiling) {
    const HealthCase cases[] = {
        {"damage equal to the health leaves it alive at 0", {100}, 0, false, 0},
        {"one more point kills", {100, 1}, 0, true, 1},
        {"damage beyond the health", {250}, 0, true, 1},
        {"a heal at full health goes past the maximum", {-50}, 150, false, 0},
        {"heal after damage", {30, -40}, 110, false, 0},
        {"a dead enemy hit again stays at 0 and dies again", {101, 5}, 0, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& enemy = Enemy();
        std::size_t deaths = 0;
        // Enemies of earlier cases are still in the world, so only announcements naming this one
        // count. The subscription is a local because its lambda refers to variables of this round.
        auto listening = killed.Subscribe([&](engine::Handle<GameObject> who) { deaths += who.get() == &enemy.gameObject(); });
        for (int change : c.changes) health.Raise(&enemy.gameObject(), change);
        EXPECT_EQ(enemy.CurrentHealth, c.health);
        EXPECT_EQ(enemy.IsDead, c.dead);
        EXPECT_EQ(deaths, c.deaths);
        EXPECT_EQ(Corpses(enemy).size(), c.dead ? 1u : 0u);  // one corpse per death, however often announced
    }
}

TEST_F(Enemies, HealthAndDeathsOfOtherObjectsAreIgnored) {
    auto& enemy = Enemy();
    auto& other = Enemy();
    health.Raise(&other.gameObject(), 500);
    // Raised directly as well, because the enemy listens to this channel too and must check whom
    // it names.
    killed.Raise(&other.gameObject());
    EXPECT_EQ(enemy.CurrentHealth, 100);
    EXPECT_FALSE(enemy.IsDead);
    EXPECT_TRUE(enemy.characterModel->activeSelf());
    EXPECT_TRUE(Corpses(enemy).empty());
    EXPECT_EQ(Bar(enemy).currentValue, 100);
}

TEST_F(Enemies, TheBarShowsTheEnemyFromCreation) {
    auto& enemy = Enemy();
    EXPECT_EQ(Bar(enemy).Owner(), &enemy.gameObject());
    EXPECT_EQ(Bar(enemy).MaxValue(), 100);
    // The bar is reversed and shows the health left: (100 - 25) / 100 = 0.75.
    health.Raise(&enemy.gameObject(), 25);
    EXPECT_FLOAT_EQ(Bar(enemy).slider->fillAmount, 0.75f);
}

TEST_F(Enemies, DeathHidesTheFigureAndBarAndLeavesACorpseAtTheBodysPlaceFacingTheTarget) {
    auto& target = GameObject::Create("Target");
    target.transform().SetPosition({2, 0, -7});  // straight down -z from the enemy
    auto& enemy = Enemy(&target);
    // In its first frame the enemy attacks and turns to the target, and the corpse later takes
    // over that facing. The target is 10 away along -z, hence the expected (0, 0, -1).
    world.StepFrame();
    health.Raise(&enemy.gameObject(), 101);
    EXPECT_FALSE(enemy.characterModel->activeSelf());
    EXPECT_FALSE(enemy.enemyUI->activeSelf());
    EXPECT_FALSE(enemy.characterBody->activeSelf());  // the body itself is only the pattern
    auto corpses = Corpses(enemy);
    ASSERT_EQ(corpses.size(), 1u);
    GameObject& corpse = *corpses[0];
    EXPECT_TRUE(corpse.activeSelf());
    // No physics step has run since the death, so the push has not moved the corpse yet.
    EXPECT_LT((corpse.transform().position() - enemy.characterBody->transform().position()).magnitude(), 1e-4f);
    EXPECT_LT((corpse.transform().forward() - Vector3(0, 0, -1)).magnitude(), 1e-4f);
    ASSERT_EQ(corpse.children().size(), 1u);  // with its head
    EXPECT_NE(corpse.GetComponent<engine::Rigidbody>(), nullptr);
}

TEST_F(Enemies, AnEnemyKilledBeforeItEverAttackedLiesTheWayItWasPlaced) {
    auto& enemy = Enemy();  // turned 90°: facing +x
    enemy.KillEnemy();
    EXPECT_TRUE(enemy.IsDead);  // so a sweep that kills the living skips it next time
    GameObject& corpse = *Corpses(enemy).at(0);
    EXPECT_LT((corpse.transform().forward() - Vector3(1, 0, 0)).magnitude(), 1e-5f);
    // A second killing in the same life adds no corpse; only a respawn makes room for another.
    enemy.KillEnemy();
    EXPECT_EQ(Corpses(enemy).size(), 1u);
}

TEST_F(Enemies, TheCorpseIsPushedAwayFromTheHeadAtTheNextPhysicsStep) {
    auto& enemy = Enemy();
    world.StepFrame();
    health.Raise(&enemy.gameObject(), 101);
    GameObject& corpse = *Corpses(enemy).at(0);
    auto* body = corpse.GetComponent<engine::Rigidbody>();
    world.StepFrames(2);  // at 60 frames a second the first 20 ms step is in the second frame
    const Vector3 velocity = body->velocity();
    // A zero velocity has no direction, so the comparison below would mean nothing.
    ASSERT_GT(velocity.magnitude(), 0.0f);
    // The head measured here belongs to the inactive pattern and stays where it was at the death.
    // A dot product of 0.99 allows about 8° between the push and this line.
    const Vector3 away = body->transform().position() - enemy.headBody->transform().position();
    EXPECT_GT(Vector3::Dot(velocity.normalized(), away.normalized()), 0.99f);
}

TEST_F(Enemies, EachDeathAcrossAReplayLeavesOneMoreCorpse) {
    auto& enemy = Enemy();
    health.Raise(&enemy.gameObject(), 101);
    // Respawning clears the death but leaves the old corpse lying, so the second death brings the
    // count to 2.
    enemy.RespawnEnemy();
    health.Raise(&enemy.gameObject(), 101);
    EXPECT_EQ(Corpses(enemy).size(), 2u);
}

TEST_F(Enemies, RespawnBringsTheFigureBarAndHealthBackWithoutATarget) {
    auto& target = GameObject::Create("Target");
    target.transform().SetPosition({10, 0, 3});
    auto& enemy = Enemy(&target);
    world.StepFrame();
    // The effect has to be on before the death, or finding it off after the respawn would prove
    // nothing.
    ASSERT_TRUE(enemy.objectToEnable->activeSelf());
    // Moved away on purpose, so that the respawn has to put the model back at the root's place.
    enemy.characterModel->transform().SetPosition({9, 9, 9});
    health.Raise(&enemy.gameObject(), 101);
    enemy.RespawnEnemy();
    EXPECT_TRUE(enemy.characterModel->activeSelf());
    EXPECT_EQ(enemy.characterModel->transform().position(), Vector3(2, 0, 3));
    EXPECT_LT((enemy.characterModel->transform().forward() - enemy.transform().forward()).magnitude(), 1e-5f);
    EXPECT_EQ(enemy.CurrentHealth, 100);
    EXPECT_FALSE(enemy.IsDead);
    EXPECT_FALSE(enemy.Target);
    EXPECT_FALSE(enemy.objectToEnable->activeSelf());
    EXPECT_TRUE(enemy.enemyUI->activeSelf());
    EXPECT_EQ(Bar(enemy).currentValue, 100);
    EXPECT_EQ(Bar(enemy).healthLabel->text, "100");
    EXPECT_FLOAT_EQ(Bar(enemy).slider->fillAmount, 1.0f);
    // 100 - 100 = 0 keeps it alive only if the respawn really refilled the health; from the 0 left
    // by the death this hit would kill.
    health.Raise(&enemy.gameObject(), 100);  // alive again: dies only past 0
    EXPECT_FALSE(enemy.IsDead);
}

TEST_F(Enemies, FirstRunAttacksWithATargetAndOtherwiseHidesTheEffect) {
    auto& target = GameObject::Create("Target");
    target.transform().SetPosition({2, 0, 10});
    auto& attacking = Enemy(&target);
    auto& idle = Enemy();
    // Switched on explicitly, so that finding it off after the frame shows the first run hid it.
    idle.objectToEnable->SetActive(true);
    auto& bare = Enemy();
    // The effect is optional, and the first run has to get by without one.
    bare.objectToEnable.reset();
    world.StepFrame();
    EXPECT_TRUE(attacking.objectToEnable->activeSelf());
    EXPECT_TRUE(attacking.characterAnimator->GetBool("Shooting"));
    EXPECT_LT((attacking.characterModel->transform().forward() - Vector3(0, 0, 1)).magnitude(), 1e-5f);
    EXPECT_FALSE(idle.objectToEnable->activeSelf());
    EXPECT_FALSE(idle.characterAnimator->GetBool("Shooting"));
    EXPECT_TRUE(bare.characterModel->activeSelf());  // nothing to hide: nothing happens
}

TEST_F(Enemies, AttackingWithoutAnAttackPoseLeavesTheAnimatorAlone) {
    auto& target = GameObject::Create("Target");
    auto& enemy = Enemy(&target);
    // Cleared after the build, so StartAttacking must look at the name when called: without one it
    // sets no animator flag but still shows the effect.
    enemy.animationState.clear();
    enemy.StartAttacking();
    EXPECT_TRUE(enemy.objectToEnable->activeSelf());
    EXPECT_FALSE(enemy.characterAnimator->GetBool("Shooting"));
}

// The root is turned 90°, so a yaw applied as a local rotation would come out 90° off; the checks
// compare world directions. A target at (2, -4, -1) gives dx = 0 and dz = -4, hence 180°.
TEST_F(Enemies, TurnsAboutTheVerticalToFaceTheTargetWhateverItsParentsTurn) {
    const struct {
        Vector3 target;
        float yaw;  // degrees, by hand: atan2(dx, dz)
    } cases[] = {
        {{5, 10, 7}, 36.8699f},   // (3, 4) from the model at (2, 3): height is ignored
        {{2, -4, -1}, 180.0f},
        {{-1, 0, 3}, 270.0f},
        {{6, 0, 0}, 126.8699f},   // (4, -3)
    };
    auto& target = GameObject::Create("Target");
    auto& enemy = Enemy(&target);
    for (auto c : cases) {
        SCOPED_TRACE(c.yaw);
        target.transform().SetPosition(c.target);
        enemy.RotateTowardsTarget();
        const Vector3 forward = enemy.characterModel->transform().forward();
        const float radians = c.yaw * 3.14159265f / 180.0f;
        // A yaw of a degrees turns forward into (sin a, 0, cos a): for 36.87° that is (0.6, 0,
        // 0.8), the direction of (3, 4).
        EXPECT_NEAR(forward.x, std::sin(radians), 1e-5f);
        EXPECT_NEAR(forward.y, 0.0f, 1e-5f);
        EXPECT_NEAR(forward.z, std::cos(radians), 1e-5f);
        EXPECT_LT((enemy.endRotation * Vector3::forward() - forward).magnitude(), 1e-5f);
    }
    // Taken from the last case, 126.87°. The comparison is exact because the rotation must be left
    // untouched, not computed again.
    const Quaternion facing = enemy.endRotation;
    target.transform().SetPosition({2, 20, 3});  // straight above: no direction, the facing stays
    enemy.RotateTowardsTarget();
    EXPECT_EQ(enemy.endRotation, facing);
}

TEST_F(Enemies, StopListeningWhenDestroyed) {
    auto& enemy = Enemy();
    auto& other = GameObject::Create("Other");
    // A handle can still be passed to Raise after the object is gone, which a reference could not.
    engine::Handle<GameObject> object = &enemy.gameObject();
    const std::size_t healthListeners = health.subscriberCount();
    const std::size_t killedListeners = killed.subscriberCount();
    engine::Destroy(*object);
    world.StepFrame();
    // Compared with the earlier count rather than with zero, since the channel is shared and may
    // have other listeners.
    EXPECT_EQ(health.subscriberCount(), healthListeners - 2);  // the enemy and its bar
    EXPECT_EQ(killed.subscriberCount(), killedListeners - 1);
    // Neither may reach the freed enemy, whatever object they name.
    health.Raise(object, 500);
    health.Raise(&other, 500);
    killed.Raise(&other);
}

}  // namespace
