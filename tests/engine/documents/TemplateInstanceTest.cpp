/*
 * Loads one scene built from two templates and checks which values its instances take from the
 * template root and which from their own entry. The fixture's constructor adds the templates and
 * the scene, loads it and steps the world, so every test starts from its own freshly loaded copy.
 * Tests then find objects by name and compare their active flag, transform and the wake-ups
 * counted by Lit.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/documents/DocumentLibrary.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using outpost::testing::TestWorld;

/// Counts its wake-ups, to show which instances a scene switched on.
class Lit : public engine::Component {
public:
    int enables = 0;
    void OnEnable() override { ++enables; }
};

// The name must match the "component" entries in the templates below.
const auto lit = engine::RegisterComponent<Lit>("test::Lit");

struct Instances : ::testing::Test {
    TestWorld world;
    // Bound from world, so world has to stay declared before it.
    engine::SceneManager& scenes = world.engine().scenes();

    Instances() {
        // The template is inactive and every part of its transform differs from the usual
        // defaults, so a value lost on the way shows up. Lamp is the opposite case: it gives no
        // active flag, and its instances switch it off.
        scenes.documents().AddTemplate("Beacon", R"({"object": {"name": "Beacon", "active": false,
            "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
            "components": [{"component": "test::Lit"}], "children": [{"name": "Bulb", "position": [0, 1, 0]}]}})");
        scenes.documents().AddTemplate("Lamp", R"({"object": {"name": "Lamp", "components": [{"component": "test::Lit"}]}})");
        // The entries differ in what they leave out: the first gives nothing, the second gives
        // every member, and "Moved only" gives a name and a position. The last two repeat the
        // check one level down, under a plain object.
        scenes.documents().AddScene("Street", R"({"objects": [
            {"template": "Beacon"},
            {"template": "Beacon", "name": "Renamed", "active": true, "position": [5, 0, 0], "rotation": [0, 0, 30],
             "scale": [1, 3, 1]},
            {"template": "Lamp", "name": "Dark", "active": false},
            {"template": "Beacon", "name": "Moved only", "position": [0, 0, -4]},
            {"name": "Holder", "children": [
                {"template": "Beacon", "name": "Inner", "active": true, "scale": [3, 3, 3]},
                {"template": "Lamp", "name": "Inner dark", "active": false}]}]})");
        scenes.LoadScene("Street");
        // Frames pass before a test looks, so the counts in Lit are those left after the scene has
        // started.
        world.StepFrames(2);
    }
    // Returns the first root of that name and skips empty entries. A missing name throws, so the
    // test fails with the name in the message instead of using a null object.
    GameObject& Root(const std::string& name) {
        for (const auto& root : scenes.GetActiveScene().rootObjects()) {
            if (root && root->name() == name) return *root;
        }
        throw std::runtime_error("no root " + name);
    }
    // Searches direct children only, not deeper levels.
    GameObject& Child(GameObject& parent, const std::string& name) {
        for (const auto& child : parent.children()) {
            if (child->name() == name) return *child;
        }
        throw std::runtime_error("no child " + name);
    }
};

// An instance without a member keeps its template root's own value.
TEST_F(Instances, KeepTheTemplateRootsNameActiveFlagAndTransformWhereTheyGiveNone) {
    // The entry gives no name, so finding it under "Beacon" already shows that the template's name
    // was kept.
    GameObject& plain = Root("Beacon");
    EXPECT_FALSE(plain.activeSelf());
    // Zero shows that the instance was never switched on, not even briefly before its flag was
    // applied.
    EXPECT_EQ(plain.GetComponent<Lit>()->enables, 0);
    EXPECT_EQ(plain.transform().localPosition(), (Vector3{1, 2, 3}));
    EXPECT_NEAR(plain.transform().localRotation().eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(plain.transform().localScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(Child(plain, "Bulb").transform().localPosition(), (Vector3{0, 1, 0}));
}

TEST_F(Instances, OverrideTheTemplateRootsNameActiveFlagAndEachPartOfItsTransform) {
    GameObject& renamed = Root("Renamed");
    EXPECT_TRUE(renamed.activeSelf());
    // Exactly one wake-up: the override turns on an object whose template is off, without enabling
    // it twice.
    EXPECT_EQ(renamed.GetComponent<Lit>()->enables, 1);
    EXPECT_EQ(renamed.transform().localPosition(), (Vector3{5, 0, 0}));
    const Vector3 euler = renamed.transform().localRotation().eulerAngles();
    // The template's 90 degrees about y must be gone: the instance's rotation replaces it and is
    // not added to it.
    EXPECT_NEAR(euler.y, 0, 1e-3);
    EXPECT_NEAR(euler.z, 30, 1e-3);
    EXPECT_EQ(renamed.transform().localScale(), (Vector3{1, 3, 1}));

    GameObject& dark = Root("Dark");
    EXPECT_FALSE(dark.activeSelf());
    EXPECT_EQ(dark.GetComponent<Lit>()->enables, 0);

    // One member given, the others as the template has them.
    GameObject& moved = Root("Moved only");
    // Giving a name and a position must not reset the active flag to its default.
    EXPECT_FALSE(moved.activeSelf());
    EXPECT_EQ(moved.transform().localPosition(), (Vector3{0, 0, -4}));
    EXPECT_NEAR(moved.transform().localRotation().eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(moved.transform().localScale(), (Vector3{2, 2, 2}));
}

TEST_F(Instances, NestedUnderAnotherObjectTakeTheirOverridesToo) {
    GameObject& holder = Root("Holder");
    GameObject& inner = Child(holder, "Inner");
    EXPECT_TRUE(inner.activeSelf());
    // Also needs Holder itself to be active, which its entry leaves at the default.
    EXPECT_TRUE(inner.activeInHierarchy());
    EXPECT_EQ(inner.GetComponent<Lit>()->enables, 1);
    // Position comes from the template, while the scale below comes from the instance, so the
    // overrides work member by member when nested too.
    EXPECT_EQ(inner.transform().localPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(inner.transform().localScale(), (Vector3{3, 3, 3}));
    GameObject& innerDark = Child(holder, "Inner dark");
    EXPECT_FALSE(innerDark.activeSelf());
    EXPECT_EQ(innerDark.GetComponent<Lit>()->enables, 0);
}

}  // namespace
