#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Matrix4x4.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using outpost::testing::TestWorld;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

Quaternion Y(float degrees) { return Quaternion::AngleAxis(degrees, Vector3::up()); }
Quaternion Z(float degrees) { return Quaternion::AngleAxis(degrees, Vector3::forward()); }

/// Reads every world value, so the transform and its ancestors are settled before a change.
void ReadAll(const Transform& t) {
    (void)t.position(), (void)t.rotation(), (void)t.lossyScale(), (void)t.TransformPoint({1, 0, 0});
    (void)t.InverseTransformPoint({0, 0, 0}), (void)t.hierarchyChangeStamp();
}

/// A chain from a root: `depth` levels below it, each at its own offset.
std::vector<Transform*> Chain(int depth, const std::vector<Vector3>& offsets) {
    std::vector<Transform*> chain{&GameObject::Create("level0").transform()};
    for (int i = 0; i < depth; ++i) {
        chain.push_back(&GameObject::Create("level" + std::to_string(i + 1), &chain.back()->gameObject()).transform());
    }
    for (std::size_t i = 0; i < chain.size(); ++i) chain[i]->SetLocalPosition(offsets[i]);
    return chain;
}

struct TransformCache : ::testing::Test {
    TestWorld world;
};

TEST_F(TransformCache, ReadsFollowAnAncestorThatMovesTurnsOrScales) {
    // Root at (1, 0, 0); below it (0, 0, 2), (1, 1, 0), (3, 0, 0). Expected values worked out by
    // hand: a quarter turn about y maps (x, y, z) to (z, y, -x), about z to (-y, x, z).
    struct Case {
        const char* change;
        int depth;
        std::function<void(std::vector<Transform*>&)> apply;
        Vector3 position, forward, lossyScale, pointX;  // pointX: TransformPoint(1, 0, 0)
    };
    const Case cases[] = {
        {"root moved", 1, [](auto& c) { c[0]->SetPosition({5, 0, 0}); },
         {5, 0, 2}, {0, 0, 1}, {1, 1, 1}, {6, 0, 2}},
        {"root turned", 1, [](auto& c) { c[0]->SetRotation(Y(90)); },
         {3, 0, 0}, {1, 0, 0}, {1, 1, 1}, {3, 0, -1}},
        {"root scaled", 1, [](auto& c) { c[0]->SetLocalScale({2, 2, 2}); },
         {1, 0, 4}, {0, 0, 1}, {2, 2, 2}, {3, 0, 4}},
        {"parent turned", 2, [](auto& c) { c[1]->SetLocalRotation(Y(90)); },
         {1, 1, 1}, {1, 0, 0}, {1, 1, 1}, {1, 1, 0}},
        {"grandparent stretched", 2, [](auto& c) { c[0]->SetLocalScale({2, 1, 1}); },
         {3, 1, 2}, {0, 0, 1}, {2, 1, 1}, {5, 1, 2}},
        {"great-grandparent turned", 3, [](auto& c) { c[0]->SetLocalRotation(Z(90)); },
         {0, 4, 2}, {0, 0, 1}, {1, 1, 1}, {0, 5, 2}},
        {"parent scaled", 3, [](auto& c) { c[2]->SetLocalScale({3, 3, 3}); },
         {11, 1, 2}, {0, 0, 1}, {3, 3, 3}, {14, 1, 2}},
        // Stretched along y above a quarter turn about z: the leaf's x axis comes out twice as long.
        {"root stretched and a level below it turned", 3,
         [](auto& c) { c[0]->SetLocalScale({1, 2, 1}), c[1]->SetLocalRotation(Z(90)); },
         {0, 8, 2}, {0, 0, 1}, {1, 2, 1}, {0, 10, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        auto chain = Chain(c.depth, {{1, 0, 0}, {0, 0, 2}, {1, 1, 0}, {3, 0, 0}});
        const Transform& leaf = *chain.back();
        ReadAll(leaf);
        const std::uint64_t stamp = leaf.hierarchyChangeStamp();
        c.apply(chain);
        EXPECT_GT(leaf.hierarchyChangeStamp(), stamp);
        ExpectNear(leaf.position(), c.position);
        ExpectNear(leaf.forward(), c.forward);
        ExpectNear(leaf.lossyScale(), c.lossyScale);
        ExpectNear(leaf.TransformPoint({1, 0, 0}), c.pointX);
        ExpectNear(leaf.InverseTransformPoint(c.pointX), {1, 0, 0});
        const engine::Matrix4x4 toWorld = leaf.localToWorldMatrix();
        ExpectNear(toWorld.MultiplyPoint3x4({1, 0, 0}), c.pointX);
        ExpectNear(leaf.worldToLocalMatrix().MultiplyPoint3x4(c.position), {0, 0, 0});
        engine::Destroy(chain.front()->gameObject());
        world.StepFrame();
    }
}

TEST_F(TransformCache, ADescendantSettledByAReadFollowsEveryLaterChangeAbove) {
    // root (0, 0, 0) -> a (1, 0, 0) -> b (0, 1, 0), and a's sibling s at (0, 0, 1). Each step
    // changes something (or nothing), then reads in the listed order.
    auto chain = Chain(2, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    Transform &root = *chain[0], &a = *chain[1], &b = *chain[2];
    Transform& s = GameObject::Create("s", &root.gameObject()).transform();
    s.SetLocalPosition({0, 0, 1});
    struct Read {
        const Transform* t;
        Vector3 expected;
    };
    struct Step {
        const char* change;
        std::function<void()> apply;
        std::vector<Read> reads;
    };
    const Step steps[] = {
        {"nothing yet", [] {}, {{&b, {1, 1, 0}}}},
        {"root moved", [&] { root.SetPosition({10, 0, 0}); }, {{&b, {11, 1, 0}}}},
        {"root moved twice unread", [&] { root.SetPosition({20, 0, 0}), root.SetPosition({30, 0, 0}); },
         {{&a, {31, 0, 0}}, {&b, {31, 1, 0}}}},
        {"middle moved", [&] { a.SetLocalPosition({2, 0, 0}); }, {{&b, {32, 1, 0}}, {&s, {30, 0, 1}}}},
        {"root turned, sibling read first", [&] { root.SetRotation(Y(90)); },
         {{&s, {31, 0, 0}}, {&b, {30, 1, -2}}}},
        {"root turned back, leaf read first", [&] { root.SetRotation({}); },
         {{&b, {32, 1, 0}}, {&a, {32, 0, 0}}, {&s, {30, 0, 1}}}},
        {"leaf itself moved in world space", [&] { b.SetPosition({0, 0, 0}); },
         {{&b, {0, 0, 0}}, {&a, {32, 0, 0}}}},
        {"root moved after the leaf's own change", [&] { root.Translate({0, 0, 5}); }, {{&b, {0, 0, 5}}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        for (const Read& read : step.reads) {
            SCOPED_TRACE(read.t->gameObject().name());
            ExpectNear(read.t->position(), read.expected);
        }
    }
}

TEST_F(TransformCache, ReparentingCarriesTheSettledSubtreeToItsNewPlace) {
    // x (1, 0, 0) under p1 at the origin, with y (0, 1, 0) under it; p2 stands at (10, 0, 0),
    // a quarter turn about y and twice the size.
    struct Case {
        const char* name;
        bool toP2;
        bool worldPositionStays;
        Vector3 yAfter;             // y's world position right after
        Vector3 yAfterP2Moved;      // after p2 went 10 further along x
    };
    const Case cases[] = {
        {"under p2 keeping the world pose", true, true, {1, 1, 0}, {11, 1, 0}},
        {"under p2 keeping the local values", true, false, {10, 2, -2}, {20, 2, -2}},
        {"to the root keeping the local values", false, false, {1, 1, 0}, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto chain = Chain(2, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        Transform &p1 = *chain[0], &x = *chain[1], &y = *chain[2];
        p1.SetPosition({0, 0, 0});
        Transform& p2 = GameObject::Create("p2").transform();
        p2.SetPosition({10, 0, 0});
        p2.SetRotation(Y(90));
        p2.SetLocalScale({2, 2, 2});
        p1.SetPosition({-3, 0, 0}), p1.SetPosition({0, 0, 0});  // p1's subtree stale, then read
        ReadAll(y), ReadAll(p2);
        const std::uint64_t stamp = y.hierarchyChangeStamp();

        x.SetParent(c.toP2 ? &p2 : nullptr, c.worldPositionStays);
        EXPECT_GT(y.hierarchyChangeStamp(), stamp);
        ExpectNear(y.position(), c.yAfter);
        ExpectNear(y.InverseTransformPoint(c.yAfter), {0, 0, 0});
        p1.Translate({0, 0, 7});  // the old parent no longer carries it
        p2.Translate({10, 0, 0});
        ExpectNear(y.position(), c.yAfterP2Moved);
        if (!x.parent()) engine::Destroy(x.gameObject());
        engine::Destroy(p1.gameObject());
        engine::Destroy(p2.gameObject());
        world.StepFrame();
    }
}

TEST_F(TransformCache, ARootMadeAChildAndARootAgainTakesItsSettledSubtreeAlong) {
    // p1 at the origin with x (1, 0, 0) and y (0, 1, 0) below; p2 at (10, 0, 0), turned a quarter
    // about y and twice the size. Everything is read, so nothing is stale when p1 moves.
    auto chain = Chain(2, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    Transform &p1 = *chain[0], &y = *chain[2];
    Transform& p2 = GameObject::Create("p2").transform();
    p2.SetPosition({10, 0, 0});
    p2.SetRotation(Y(90));
    p2.SetLocalScale({2, 2, 2});
    ReadAll(y), ReadAll(p1), ReadAll(p2);

    p1.SetParent(&p2, false);
    EXPECT_EQ(p1.parent(), &p2);
    ExpectNear(y.position(), {10, 2, -2});
    ExpectNear(p1.TransformPoint({1, 1, 0}), {10, 2, -2});
    p2.Translate({10, 0, 0});
    ExpectNear(y.position(), {20, 2, -2});

    p1.SetParent(nullptr, false);
    EXPECT_EQ(p1.parent(), nullptr);
    ExpectNear(p1.position(), {0, 0, 0});
    ExpectNear(y.position(), {1, 1, 0});
    ExpectNear(y.InverseTransformPoint({1, 1, 0}), {0, 0, 0});
}

TEST_F(TransformCache, SiblingOrderAndDetachingKeepWorldPoses) {
    Transform& parent = GameObject::Create("parent").transform();
    parent.SetPosition({5, 0, 0});
    std::vector<Transform*> kids;
    for (const char* name : {"a", "b", "c"}) {
        kids.push_back(&GameObject::Create(name, &parent.gameObject()).transform());
        kids.back()->SetLocalPosition({static_cast<float>(kids.size()), 0, 0});
    }
    Transform& grandchild = GameObject::Create("g", &kids[2]->gameObject()).transform();
    grandchild.SetLocalPosition({0, 1, 0});
    auto order = [&] {
        std::string names;
        for (int i = 0; i < parent.childCount(); ++i) names += parent.GetChild(i).gameObject().name();
        return names;
    };
    ReadAll(grandchild);

    kids[2]->SetSiblingIndex(0);
    EXPECT_EQ(order(), "cab");
    kids[2]->SetSiblingIndex(99);  // past the end: the last place
    EXPECT_EQ(order(), "abc");
    kids[0]->SetSiblingIndex(1);
    EXPECT_EQ(order(), "bac");
    EXPECT_EQ(kids[0]->GetSiblingIndex(), 1);
    EXPECT_EQ(kids[2]->GetSiblingIndex(), 2);
    ExpectNear(kids[2]->position(), {8, 0, 0});
    parent.Translate({0, 0, 1});
    ExpectNear(kids[1]->position(), {7, 0, 1});
    ExpectNear(grandchild.position(), {8, 1, 1});

    parent.DetachChildren();
    EXPECT_EQ(parent.childCount(), 0);
    parent.Translate({100, 0, 0});  // no longer carries them
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(kids[static_cast<std::size_t>(i)]->parent(), nullptr);
        ExpectNear(kids[static_cast<std::size_t>(i)]->position(), {6.0f + static_cast<float>(i), 0, 1});
    }
    kids[2]->Translate({0, 0, 1});  // a detached child still carries its own children
    ExpectNear(grandchild.position(), {8, 1, 2});
}

/// Notes where its object stands when it is destroyed.
struct PoseAtDestroy : engine::Component {
    explicit PoseAtDestroy(Vector3& out) : seen(out) {}
    void OnDestroy() override { seen = transform().position(); }
    Vector3& seen;
};

TEST_F(TransformCache, DestroyingAMiddleLevelLeavesTheRestOfTheTreeWorking) {
    // root (0, 0, 0) -> mid (1, 0, 0) -> leaf (0, 1, 0), and mid's sibling (0, 0, 1).
    auto chain = Chain(2, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    Transform &root = *chain[0], &mid = *chain[1], &leaf = *chain[2];
    Transform& sibling = GameObject::Create("sibling", &root.gameObject()).transform();
    sibling.SetLocalPosition({0, 0, 1});
    Vector3 leafAtDestroy{-1, -1, -1};
    leaf.gameObject().AddComponent<PoseAtDestroy>(leafAtDestroy);
    ReadAll(leaf), ReadAll(sibling);

    engine::Destroy(mid.gameObject());
    root.SetPosition({0, 0, 10});  // after the request, before the end of the frame
    world.StepFrame();
    ExpectNear(leafAtDestroy, {1, 1, 10});
    ASSERT_EQ(root.childCount(), 1);
    EXPECT_EQ(&root.GetChild(0), &sibling);
    ExpectNear(sibling.position(), {0, 0, 11});
    root.Translate({1, 0, 0});
    ExpectNear(sibling.position(), {1, 0, 11});
}

TEST_F(TransformCache, AHundredLevelsDeepSettleAndFollowTheRoot) {
    // Each level one along x and turned a little about y: half a circle in all, so a level that
    // was skipped shows. Errors add up over a hundred levels of a curve some 60 across.
    constexpr int kDepth = 100;
    constexpr float kTolerance = 1e-3f;
    const Quaternion step = Y(1.8f);
    for (int readFirst : {0, 1, 40, kDepth - 1}) {  // how deep a read settled the chain before
        SCOPED_TRACE(readFirst);
        std::vector<Transform*> chain{&GameObject::Create("root").transform()};
        for (int i = 0; i < kDepth; ++i) {
            chain.push_back(&GameObject::Create("level", &chain.back()->gameObject()).transform());
            chain.back()->SetLocalPosition({1, 0, 0});
            chain.back()->SetLocalRotation(step);
        }
        // The leaf's world position, level by level from the root.
        auto expected = [&](Vector3 rootAt) {
            Vector3 p = rootAt;
            Quaternion turn = chain[0]->rotation();
            for (int i = 1; i <= kDepth; ++i) {
                p += turn * Vector3{1, 0, 0};
                turn = turn * step;
            }
            return p;
        };
        const Transform& leaf = *chain.back();
        ReadAll(*chain[static_cast<std::size_t>(readFirst)]);
        ExpectNear(leaf.position(), expected({}), kTolerance);
        chain[0]->SetPosition({0, 5, 0});
        (void)chain[static_cast<std::size_t>(readFirst)]->position();
        ExpectNear(leaf.position(), expected({0, 5, 0}), kTolerance);
        ExpectNear(leaf.forward(), {0, 0, -1}, kTolerance);
        ExpectNear(leaf.InverseTransformPoint(leaf.position()), {0, 0, 0}, kTolerance);
        engine::Destroy(chain[0]->gameObject());
        world.StepFrame();
    }
}

struct TransformCachePhysics : outpost::testing::PhysicsScene {};

TEST_F(TransformCachePhysics, AKinematicGrandchildEntersAndLeavesATriggerAsItsAncestorsMove) {
    auto& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto& log = zone.AddComponent<outpost::testing::ContactLog>();
    auto& carrier = GameObject::Create("Carrier");
    carrier.transform().SetPosition({10, 0, 10});
    auto& arm = GameObject::Create("Arm", &carrier);
    auto& visitor = GameObject::Create("Visitor", &arm);
    visitor.transform().SetLocalPosition({0, 0, -10});
    visitor.AddComponent<engine::BoxCollider>().SetSize({1, 1, 1});
    visitor.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    Step();
    ASSERT_TRUE(log.enters.empty());

    struct Move {
        const char* name;
        std::function<void()> apply;
        std::size_t enters, exits;
    };
    const Move moves[] = {
        {"carrier brought over the zone", [&] { carrier.transform().SetPosition({0, 0, 10}); }, 1, 0},
        {"arm swung a quarter turn away", [&] { arm.transform().SetLocalRotation(Y(90)); }, 1, 1},
        // Game code reads the visitor between the change and the step: physics still sees it.
        {"arm swung back, visitor read first",
         [&] { arm.transform().SetLocalRotation({}), (void)visitor.transform().position(); }, 2, 1},
        {"carrier moved off again", [&] { carrier.transform().Translate({0, 20, 0}); }, 2, 2},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.name);
        move.apply();
        Step();
        EXPECT_EQ(log.enters.size(), move.enters);
        EXPECT_EQ(log.exits.size(), move.exits);
    }
}

}  // namespace
