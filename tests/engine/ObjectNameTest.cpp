/*
 * Checks that object names keep any text exactly, that renaming affects one object alone, and that
 * shared texts are counted correctly. The last test compares the number of distinct texts before
 * and after objects are made, renamed and destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ObjectName.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using outpost::testing::TestWorld;

TEST(ObjectName, AnyTextRoundTripsThroughCreateAndRename) {
    // Lengths 15 and 16 lie on either side of the inline limit of a common std::string. The last
    // text passes its length, 8, because a plain literal would end at the nul.
    const std::string texts[] = {
        "",
        "n",
        "fifteen chars..",
        "sixteen chars...",
        std::string(300, 'x'),
        "Soldier (Clone) Ünïcödé",
        std::string("with\0nul", 8),
    };
    TestWorld world;
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        auto& made = GameObject::Create(text);
        EXPECT_EQ(made.name(), text);
        auto& renamed = GameObject::Create("before");
        renamed.SetName(text);
        EXPECT_EQ(renamed.name(), text);
        // The second object now bears the same text, and taking it must not have disturbed the
        // first.
        EXPECT_EQ(made.name(), text);
    }
}

TEST(ObjectName, RenamingOneOfManyNamesakesLeavesTheOthersAndFindFollows) {
    TestWorld world;
    std::vector<GameObject*> soldiers;
    for (int i = 0; i < 5; ++i) soldiers.push_back(&GameObject::Create("Soldier"));
    soldiers[0]->SetName("Captain");
    soldiers[3]->SetName(soldiers[3]->name());  // the same text again
    EXPECT_EQ(soldiers[0]->name(), "Captain");
    for (int i = 1; i < 5; ++i) EXPECT_EQ(soldiers[static_cast<std::size_t>(i)]->name(), "Soldier") << i;
    EXPECT_EQ(GameObject::Find("Captain"), soldiers[0]);
    // Soldier 0 is now the Captain, so the first namesake left is number 1.
    EXPECT_EQ(GameObject::Find("Soldier"), soldiers[1]);
}

// Names are shared between objects: a text must go when its last object does, and not before.
TEST(ObjectName, ATextLivesAsLongAsTheLastObjectBearingIt) {
    TestWorld world;
    // Counts are compared with this start value, since other names may already exist.
    const std::size_t before = engine::ObjectName::distinctCount();
    std::vector<GameObject*> clones;
    for (int i = 0; i < 100; ++i) clones.push_back(&GameObject::Create("Zombie (Clone)"));
    auto& unique = GameObject::Create("Only one of me, and long enough to live on the heap");
    // 101 objects add two texts, because the clones share one.
    EXPECT_EQ(engine::ObjectName::distinctCount(), before + 2);

    for (int i = 0; i < 99; ++i) engine::Destroy(*clones[static_cast<std::size_t>(i)]);
    // Destruction waits for the end of the frame, so all the clones still exist here. After the
    // step clone 99 and this object share the one text left, and the long text has lost its only
    // bearer.
    unique.SetName("Zombie (Clone)");
    world.StepFrame();
    EXPECT_EQ(clones[99]->name(), "Zombie (Clone)");
    EXPECT_EQ(unique.name(), "Zombie (Clone)");
    EXPECT_EQ(engine::ObjectName::distinctCount(), before + 1);

    engine::Destroy(*clones[99]);
    // The clones' text loses both its bearers and "Survivor" is added, so the count is again one
    // above the start.
    unique.SetName("Survivor");
    world.StepFrame();
    EXPECT_EQ(engine::ObjectName::distinctCount(), before + 1);
    EXPECT_EQ(GameObject::Find("Zombie (Clone)"), nullptr);
    EXPECT_EQ(GameObject::Create("Zombie (Clone)").name(), "Zombie (Clone)");
}

}  // namespace
