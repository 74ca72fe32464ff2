/*
 * Checks how a game object stores its components as it gains and loses them, using parts that
 * carry an id so that the order can be read back as a list of numbers. Each test builds an object
 * inside a TestWorld, calls Destroy and then steps a frame, because the removal takes effect in
 * the step and not in the call. What is left, or what the destructors recorded on the way out, is
 * compared with a list worked out separately.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Handle;
using outpost::testing::TestWorld;

// The destructor writes the id only when destroyedIds is set; a test that leaves it null gets no
// record. The vector is borrowed, so it has to be alive when the part dies.
struct Part : engine::Component {
    int id = 0;
    std::vector<int>* destroyedIds = nullptr;
    ~Part() override {
        if (destroyedIds) destroyedIds->push_back(id);
    }
};
struct OddPart : Part {};

// The cast is unchecked, so each component on the object must be a Part. An object that still
// holds a Looker must not be passed here.
std::vector<int> Ids(const GameObject& go) {
    std::vector<int> ids;
    for (const auto& c : go.components()) ids.push_back(static_cast<const Part&>(*c).id);
    return ids;
}

// An object keeps its first component in itself and more in a block that grows: removing and adding
// across each of those boundaries keeps the order, the lookups and the handles right.
TEST(ComponentArray, OrderLookupAndHandlesSurviveRemovalsAcrossTheStorageBoundaries) {
    struct Case {
        int count;
        std::vector<int> removed;
    };
    const Case cases[] = {
        {1, {0}},           {2, {0}},          {2, {1}},    {3, {1}},          {4, {0, 3}},
        {5, {4}},           {5, {0, 1, 2, 3}}, {9, {8}},    {9, {0, 2, 4, 6, 8}}, {9, {0, 1, 2, 3, 4, 5, 6, 7}},
        {17, {1, 3, 5, 7, 9, 11, 13, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " components, " << c.removed.size() << " removed");
        TestWorld world;
        auto& go = GameObject::Create("holder");
        std::vector<Part*> parts;
        for (int i = 0; i < c.count; ++i) {
            Part& part = i % 2 ? go.AddComponent<OddPart>() : go.AddComponent<Part>();
            part.id = i;
            // These addresses are used after more components were added, so the test relies on a
            // component staying where it is when the storage grows.
            parts.push_back(&part);
        }
        ASSERT_EQ(go.components().size(), static_cast<std::size_t>(c.count));
        std::vector<Handle<Part>> handles(parts.begin(), parts.end());
        for (int i : c.removed) engine::Destroy(*parts[static_cast<std::size_t>(i)]);
        world.StepFrame();

        std::vector<int> survivors;
        for (int i = 0; i < c.count; ++i) {
            if (std::ranges::find(c.removed, i) == c.removed.end()) survivors.push_back(i);
        }
        EXPECT_EQ(Ids(go), survivors);
        for (int i = 0; i < c.count; ++i) EXPECT_EQ(handles[static_cast<std::size_t>(i)].valid(), std::ranges::count(survivors, i) == 1) << i;
        // Odd ids are OddParts, so the lookup by type has a known answer. With 5 components and id
        // 4 removed, 0 to 3 survive and GetComponent<OddPart> must give 1; with 2 components and
        // id 1 removed, only 0 is left and both sides are -1.
        auto firstOdd = std::ranges::find_if(survivors, [](int i) { return i % 2 == 1; });
        OddPart* odd = go.GetComponent<OddPart>();
        EXPECT_EQ(odd ? odd->id : -1, firstOdd == survivors.end() ? -1 : *firstOdd);
        EXPECT_EQ(go.GetComponents<Part>().size(), survivors.size());

        // Later additions go to the end, whatever storage the removals left.
        for (int i = 0; i < 3; ++i) go.AddComponent<Part>().id = 100 + i;
        survivors.insert(survivors.end(), {100, 101, 102});
        EXPECT_EQ(Ids(go), survivors);
        for (const auto& component : go.components()) EXPECT_EQ(&component->gameObject(), &go);
    }
}

TEST(ComponentArray, DestroyingTheObjectFreesEveryComponentFirstAddedFirst) {
    for (int count : {1, 2, 5}) {
        SCOPED_TRACE(count);
        TestWorld world;
        std::vector<int> destroyed;
        auto& go = GameObject::Create("holder");
        for (int i = 0; i < count; ++i) {
            auto& part = go.AddComponent<Part>();
            part.id = i;
            part.destroyedIds = &destroyed;
        }
        engine::Destroy(go);
        world.StepFrame();
        std::vector<int> all(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) all[static_cast<std::size_t>(i)] = i;
        EXPECT_EQ(destroyed, all);
    }
}

// A component's destructor may look at its object: the others are all there, in order, also when
// the removal takes the object back from a block to its own single place.
TEST(ComponentArray, ADestroyedComponentsDestructorSeesItsSiblingsInPlace) {
    struct Looker : engine::Component {
        std::vector<int>* seen = nullptr;
        ~Looker() override {
            for (const auto& c : gameObject().components()) {
                // The Looker's own entry, or a null one, gives a null cast and is skipped, so seen
                // holds the part ids alone.
                if (auto* part = dynamic_cast<Part*>(c.get())) seen->push_back(part->id);
            }
        }
    };
    for (std::size_t lookerAt : {0u, 1u, 2u}) {
        for (int parts : {1, 2, 4}) {
            // The Looker can stand after the last part at the latest: with 1 part, places 0 and 1
            // exist and 2 is skipped. The loop below takes one extra turn, at i == parts, for that
            // last place.
            if (lookerAt > static_cast<std::size_t>(parts)) continue;
            SCOPED_TRACE(::testing::Message() << "looker at " << lookerAt << " of " << parts + 1);
            TestWorld world;
            std::vector<int> seen, ids;
            auto& go = GameObject::Create("holder");
            for (int i = 0; i <= parts; ++i) {
                if (static_cast<std::size_t>(i) == lookerAt) go.AddComponent<Looker>().seen = &seen;
                if (i < parts) {
                    go.AddComponent<Part>().id = i;
                    ids.push_back(i);
                }
            }
            engine::Destroy(*go.GetComponent<Looker>());
            world.StepFrame();
            EXPECT_EQ(seen, ids);
            EXPECT_EQ(Ids(go), ids);
        }
    }
}

}  // namespace
