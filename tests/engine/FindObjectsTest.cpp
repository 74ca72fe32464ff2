/*
 * Checks which components FindObjectsOfType and FindObjectOfType return, and in what order. The
 * fixture builds a small hierarchy in which every object carries a labelled Marker, and the tests
 * compare labels in place of pointers. One test searches the tree as built and again after a scene
 * load has left only the survivors; the other deactivates objects until no active match remains.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/FindObjects.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using outpost::testing::TestWorld;

struct Marker : engine::Component {
    explicit Marker(std::string name) : label(std::move(name)) {}
    std::string label;
};

std::vector<std::string> Labels(const std::vector<Marker*>& found) {
    std::vector<std::string> out;
    for (Marker* m : found) out.push_back(m->label);
    return out;
}

/// A survivor, an active scene with active, inactive and hidden-below objects, and a loadable
/// empty scene.
struct FindObjects : ::testing::Test {
    TestWorld world;
    FindObjects() {
        world.engine().scenes().RegisterScene("Empty", [](engine::Scene&) {});
        auto& keeper = GameObject::Create("keeper");
        keeper.AddComponent<Marker>("keeper");
        engine::DontDestroyOnLoad(keeper);
        // Put under keeper after that one was marked to survive, and expected to outlive the load
        // along with it.
        auto& hiddenKeeper = GameObject::Create("hiddenKeeper", &keeper);
        hiddenKeeper.AddComponent<Marker>("hiddenKeeper");
        hiddenKeeper.SetActive(false);

        auto& visible = GameObject::Create("visible");
        visible.AddComponent<Marker>("visible");
        auto& below = GameObject::Create("below", &visible);
        below.AddComponent<Marker>("below");
        // off is inactive before it gets its Marker. underOff is never switched off itself and
        // counts as inactive through its parent.
        auto& off = GameObject::Create("off");
        off.SetActive(false);
        off.AddComponent<Marker>("off");
        GameObject::Create("underOff", &off).AddComponent<Marker>("underOff");
        // Made after off but expected ahead of it: results follow the hierarchy, a root with its
        // children before the next root, and not the order of creation.
        auto& hidden = GameObject::Create("hidden", &visible);
        hidden.AddComponent<Marker>("hidden");
        hidden.SetActive(false);
    }
};

TEST_F(FindObjects, SurvivorsComeFirstAndInactiveObjectsOnlyWhenAsked) {
    struct Case {
        bool afterLoad;
        bool includeInactive;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {false, false, {"keeper", "visible", "below"}},
        {false, true, {"keeper", "hiddenKeeper", "visible", "below", "hidden", "off", "underOff"}},
        {true, false, {"keeper"}},
        {true, true, {"keeper", "hiddenKeeper"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "afterLoad " << c.afterLoad << " includeInactive " << c.includeInactive);
        // The load is not undone, so the afterLoad cases come last in the table, and the name
        // check makes both share one load. The frame after it is what carries the load out.
        if (c.afterLoad && world.engine().scenes().GetActiveScene().name() != "Empty") {
            world.engine().scenes().LoadScene("Empty");
            world.StepFrame();
        }
        EXPECT_EQ(Labels(engine::FindObjectsOfType<Marker>(c.includeInactive)), c.expected);
        Marker* first = engine::FindObjectOfType<Marker>(c.includeInactive);
        ASSERT_NE(first, nullptr);
        // The single search must agree with the head of the full list, so no expected list may be
        // empty.
        EXPECT_EQ(first->label, c.expected.front());
    }
}

TEST_F(FindObjects, TheFirstMatchSkipsInactiveObjectsUnlessAsked) {
    GameObject::Find("keeper")->SetActive(false);
    EXPECT_EQ(engine::FindObjectOfType<Marker>()->label, "visible");
    EXPECT_EQ(engine::FindObjectOfType<Marker>(true)->label, "keeper");
    GameObject::Find("visible")->SetActive(false);
    // With keeper and visible off, everything below them is inactive too, and off already was. All
    // 7 markers still exist, 2 under the survivor's root and 5 in the scene.
    EXPECT_EQ(engine::FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(engine::FindObjectsOfType<Marker>().size(), 0u);
    EXPECT_EQ(engine::FindObjectsOfType<Marker>(true).size(), 7u);
}

}  // namespace
