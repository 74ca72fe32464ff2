/*
 * Exercises the contact hooks by moving, switching and destroying objects, then comparing what
 * their logs heard. The Triggers fixture keeps a static zone at the origin and a kinematic visitor
 * 10 m away, with a log on both, so a test can check the two sides of a pair together. Enters are
 * reported by a step, while switching off or deactivating a partner reports the exit within the
 * call itself. Objects that get destroyed report through ExitWitness into lists the test owns,
 * since their own logs go with them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using outpost::testing::ContactLog;
using outpost::testing::PhysicsScene;

using Strings = std::vector<std::string>;

/// Writes exits into a list the test keeps, for objects that are gone by the time it looks.
struct ExitWitness : engine::Component {
    explicit ExitWitness(Strings& list) : exits(list) {}
    void OnTriggerExit(GameObject& other) override { exits.push_back(other.name()); }
    // The list belongs to the test and must outlive this component, which writes to it even while
    // its own object is being destroyed.
    Strings& exits;
};

/// A trigger zone at the origin and a kinematic visitor outside it, both logging their contacts.
struct Triggers : PhysicsScene {
    // These members are initialised in the order they are declared, after the base scene's world.
    // The two logs must stay below the objects they are added to.
    GameObject& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    GameObject& visitor = Visitor({10, 0, 0});
    ContactLog& zoneLog = zone.AddComponent<ContactLog>();
    ContactLog& visitorLog = visitor.AddComponent<ContactLog>();

    // Runs while the fixture is still being constructed, so it may use only the base scene. Each
    // object it makes has the same name, which is why two visitors look alike in the logs.
    GameObject& Visitor(Vector3 at) {
        auto& go = Box("Visitor", at, {1, 1, 1});
        go.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
        return go;
    }

    // The object must have a BoxCollider, as the pointer is dereferenced unchecked.
    static engine::BoxCollider& Collider(GameObject& go) { return *go.GetComponent<engine::BoxCollider>(); }

    // Builds lists with the partner's name repeated, so both the number of events and whom they
    // name are checked. The counts run from the last Clear of the logs.
    void ExpectCounts(std::size_t enters, std::size_t exits) {
        EXPECT_EQ(zoneLog.enters, Strings(enters, "Visitor"));
        EXPECT_EQ(visitorLog.enters, Strings(enters, "Zone"));
        EXPECT_EQ(zoneLog.exits, Strings(exits, "Visitor"));
        EXPECT_EQ(visitorLog.exits, Strings(exits, "Zone"));
    }
};

TEST_F(Triggers, MovingInAndOutGivesOneEnterAndOneExitOnBothObjects) {
    Step();
    ExpectCounts(0, 0);
    // The visitor is 1 wide, so at 0.5 it spans 0 to 1 and lies within the zone's -1 to 1.
    visitor.transform().SetPosition({0.5f, 0, 0});
    EXPECT_TRUE(zoneLog.enters.empty());  // not before the step
    Step();
    ExpectCounts(1, 0);
    for (float x : {0.2f, -0.3f, 0.0f}) {  // moving about inside is no new entry
        visitor.transform().SetPosition({x, 0, 0});
        Step();
    }
    ExpectCounts(1, 0);
    visitor.transform().SetPosition({10, 0, 0});
    // More steps than needed, to show that the exit is not repeated while the visitor stays away.
    Step(3);
    ExpectCounts(1, 1);
    visitor.transform().SetPosition({0, 0.5f, 0});
    Step();
    ExpectCounts(2, 1);
    EXPECT_TRUE(zoneLog.collisions.empty());
}

TEST_F(Triggers, LeavingTheWorldWhileInsideGivesTheExitAtOnce) {
    struct Case {
        const char* how;
        std::function<void(Triggers&)> leave;
    };
    // Both partners are taken out of the world in both ways, by object and by collider, as the
    // exit must reach both logs whichever side leaves.
    const Case cases[] = {
        {"visitor deactivated", [](Triggers& t) { t.visitor.SetActive(false); }},
        {"visitor's collider switched off", [](Triggers& t) { t.Collider(t.visitor).SetEnabled(false); }},
        {"zone deactivated", [](Triggers& t) { t.zone.SetActive(false); }},
        {"zone's collider switched off", [](Triggers& t) { t.Collider(t.zone).SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        visitor.transform().SetPosition({0, 0, 0});
        Step();
        ExpectCounts(1, 0);
        c.leave(*this);
        // No step comes between leaving and this check, so the exit has to be raised inside the
        // call.
        ExpectCounts(1, 1);
        Step(3);
        ExpectCounts(1, 1);
        // Back in the world while still overlapping: a fresh entry, in the next step.
        zone.SetActive(true);
        // All four switches are turned on again whichever one the case used, so the loop needs no
        // undo for each case.
        visitor.SetActive(true);
        Collider(zone).SetEnabled(true);
        Collider(visitor).SetEnabled(true);
        ExpectCounts(1, 1);
        Step();
        ExpectCounts(2, 1);
        // Puts the visitor back outside; the logs are cleared after the exit this causes, so the
        // next case counts from zero.
        visitor.transform().SetPosition({10, 0, 0});
        Step();
        zoneLog.Clear();
        visitorLog.Clear();
    }
}

TEST_F(Triggers, DestroyingEitherSideWhileInsideGivesTheSurvivorItsExit) {
    visitor.transform().SetPosition({0, 0, 0});
    Step();
    // Overlaps the zone like the first visitor and stays behind as the survivor when the others
    // are destroyed.
    auto& other = Visitor({0.5f, 0, 0});
    auto& otherLog = other.AddComponent<ContactLog>();
    Step();
    ASSERT_EQ(zoneLog.enters, (Strings{"Visitor", "Visitor"}));
    Strings heardByVisitor, heardByZone;
    visitor.AddComponent<ExitWitness>(heardByVisitor);
    zone.AddComponent<ExitWitness>(heardByZone);

    // Once the next step has run, the fixture's visitor and visitorLog refer to destroyed objects
    // and must not be used.
    engine::Destroy(visitor);
    Step();
    EXPECT_EQ(heardByZone, Strings{"Visitor"});
    EXPECT_EQ(heardByVisitor, Strings{"Zone"});  // heard before it went
    engine::Destroy(zone);
    Step();
    EXPECT_EQ(otherLog.exits, Strings{"Zone"});
    // The second entry is the zone hearing the remaining visitor leave as the zone itself is
    // destroyed.
    EXPECT_EQ(heardByZone, (Strings{"Visitor", "Visitor"}));
    Step(3);
    EXPECT_EQ(otherLog.enters, Strings{"Zone"});
    EXPECT_EQ(otherLog.exits, Strings{"Zone"});
}

TEST_F(Triggers, TriggerMadeAroundAnObjectAlreadyThereEntersInTheNextStep) {
    Step();
    // Built around the visitor, which has not moved, so the overlap comes from creation alone and
    // not from any motion.
    auto& late = Box("Late", {10, 0, 0}, {3, 3, 3}, true);
    auto& lateLog = late.AddComponent<ContactLog>();
    EXPECT_TRUE(lateLog.enters.empty());
    Step();
    EXPECT_EQ(lateLog.enters, Strings{"Visitor"});
    EXPECT_EQ(visitorLog.enters, Strings{"Late"});
}

TEST_F(Triggers, CharacterMoverSetsOffTriggersItWalksThrough) {
    auto& walker = GameObject::Create("Walker");
    walker.transform().SetPosition({-5, 0, 0});
    auto& mover = walker.AddComponent<engine::CharacterController>();
    auto& walkerLog = walker.AddComponent<ContactLog>();
    Step();
    // Fifty moves of 0.2 go from x -5 to 5, right through the zone between -1 and 1. The walker
    // has no Rigidbody; the controller alone must set off the trigger. It stops short of the
    // visitor at 10.
    for (int i = 0; i < 50; ++i) {
        mover.Move({0.2f, 0, 0});
        Step();
    }
    EXPECT_NEAR(walker.transform().position().x, 5, 1e-3);  // a trigger does not block
    EXPECT_EQ(walkerLog.enters, Strings{"Zone"});
    EXPECT_EQ(walkerLog.exits, Strings{"Zone"});
    EXPECT_EQ(zoneLog.enters, Strings{"Walker"});
}

TEST_F(Triggers, BodyAsleepInsideStaysInside) {
    // The ground's top is level with the zone's lower face, so the ball comes to rest at about y
    // -0.5, still inside the zone.
    Ground(-1);
    auto& ball = Ball("Ball", {0, 1, 0});
    auto& ballLog = ball.gameObject().AddComponent<ContactLog>();
    Step(300);
    ASSERT_TRUE(ball.IsSleeping());
    EXPECT_EQ(ballLog.enters, Strings{"Zone"});
    // A sleeping body must not be mistaken for one that has left.
    EXPECT_TRUE(ballLog.exits.empty());
    ball.WakeUp();
    // In 20 steps, 0.4 s, the ball climbs about 2.4 m to y 1.9. Its lower edge is then above the
    // zone's top at 1, and it has not yet started to fall back.
    ball.SetVelocity({0, 8, 0});
    Step(20);
    EXPECT_EQ(ballLog.exits, Strings{"Zone"});
}

TEST_F(Triggers, SolidContactsReportCollisionEnterOncePerTouch) {
    Ground();
    // At x 3 the ball falls clear of the zone, so only the ground can show up in its log.
    auto& ball = Ball("Ball", {3, 2, 0});
    auto& ballLog = ball.gameObject().AddComponent<ContactLog>();
    Step(150);
    EXPECT_EQ(ballLog.collisions, Strings{"Ground"});
    EXPECT_TRUE(ballLog.enters.empty());
    // At 6 m/s the ball is airborne for about 1.2 s, so it lands well within the 150 steps and
    // makes a second touch. The long rest before that counted as one.
    ball.SetVelocity({0, 6, 0});
    Step(150);
    EXPECT_EQ(ballLog.collisions, (Strings{"Ground", "Ground"}));
}

TEST_F(Triggers, TriggerCarriedByABodyEntersAndLeavesStaticSolidsButASolidMoverDoesNot) {
    struct Case {
        const char* name;
        bool trigger;
        bool kinematic;
        bool meets;
    };
    // The wall has no body and so is static. A trigger must report it whether its own body is
    // kinematic or not, while a solid kinematic body passes through with no hook called on either
    // side.
    const Case cases[] = {
        {"trigger on a kinematic body", true, true, true},
        {"trigger on a body without gravity", true, false, true},
        {"solid kinematic body", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& wall = Box("Wall", {0, 0, 20}, {4, 4, 1});
        auto& wallLog = wall.AddComponent<ContactLog>();
        auto& shot = GameObject::Create("Shot");
        shot.transform().SetPosition({0, 0, 15});
        auto& sphere = shot.AddComponent<engine::SphereCollider>();
        sphere.SetRadius(0.1f);
        sphere.SetIsTrigger(c.trigger);
        auto& body = shot.AddComponent<engine::Rigidbody>();
        body.SetIsKinematic(c.kinematic);
        // Matters for the non-kinematic case, which would otherwise drop between the placed
        // positions.
        body.SetUseGravity(false);
        auto& shotLog = shot.AddComponent<ContactLog>();
        // The wall spans z 19.5 to 20.5 and the shot's radius is 0.1, so at 19 its front edge is
        // at 19.1, not yet touching.
        for (float z : {19.0f, 20.0f, 25.0f}) {  // in front of the wall, inside it, through it
            shot.transform().SetPosition({0, 0, z});
            Step();
        }
        EXPECT_EQ(shotLog.enters, c.meets ? Strings{"Wall"} : Strings{});
        EXPECT_EQ(shotLog.exits, c.meets ? Strings{"Wall"} : Strings{});
        EXPECT_EQ(wallLog.enters, c.meets ? Strings{"Shot"} : Strings{});
        EXPECT_TRUE(shotLog.collisions.empty());
        EXPECT_NEAR(shot.transform().position().z, 25, 1e-4);  // nothing pushed it
        engine::Destroy(wall);
        engine::Destroy(shot);
        Step();
    }
}

}  // namespace
