/*
 * Checks a component that, when its level starts, switches off the walls standing between an area
 * and its open neighbours. Each test builds the neighbouring chunks and walls, lists them in the
 * component's entries and compares the walls' active state before and after the first frame. The
 * decision is made once, so chunks opened later change nothing, and entries that refer to
 * destroyed objects are passed over.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "game/combat/CheckAdjacentPath.h"
#include "tests/support/TestWorld.h"

namespace {

using outpost::AdjacentData;
using outpost::CheckAdjacentPath;

// One row of input: whether the neighbouring chunk is active at the start, and how many walls
// stand towards it.
struct Neighbour {
    bool open;
    int walls;
};

TEST(CheckAdjacentPath, AtLevelStartTakesDownTheWallsToOpenNeighboursOnlyAndOnlyOnce) {
    const struct {
        const char* name;
        std::vector<Neighbour> neighbours;
    } cases[] = {
        {"an open neighbour", {{true, 2}}},
        {"a closed neighbour", {{false, 2}}},
        {"open and closed ones mixed", {{true, 1}, {false, 2}, {true, 3}}},
        {"an open neighbour without walls", {{true, 0}}},
        {"no neighbours", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        outpost::testing::TestWorld world;
        std::vector<engine::GameObject*> chunks;
        std::vector<std::vector<engine::GameObject*>> walls;
        world.Build([&] {
            auto& check = engine::GameObject::Create("Area").AddComponent<CheckAdjacentPath>();
            for (const auto& n : c.neighbours) {
                AdjacentData entry;
                chunks.push_back(&engine::GameObject::Create("Chunk"));
                chunks.back()->SetActive(n.open);
                entry.chunk = chunks.back();
                // Added even for a neighbour without walls, so that the index into the lists of
                // walls matches the index into the neighbours.
                walls.emplace_back();
                for (int i = 0; i < n.walls; ++i) {
                    walls.back().push_back(&engine::GameObject::Create("Wall"));
                    entry.walls.push_back(walls.back().back());
                }
                check.adjacentData.push_back(entry);
            }
        });
        // With before set, every wall must stand. Otherwise a wall stands only if its neighbour
        // was closed at the start: in the mixed case, the two walls of neighbour 1 stay and those
        // of 0 and 2 are down.
        auto expectWalls = [&](const char* when, bool before) {
            for (std::size_t i = 0; i < walls.size(); ++i) {
                for (auto* wall : walls[i])
                    EXPECT_EQ(wall->activeSelf(), before || !c.neighbours[i].open) << when << ", neighbour " << i;
            }
        };
        expectWalls("before the level's first frame", true);
        world.StepFrame();
        expectWalls("after it", false);
        // A chunk opened later keeps its walls.
        for (auto* chunk : chunks) chunk->SetActive(true);
        world.StepFrames(3);
        expectWalls("after opening every chunk", false);
    }
}

TEST(CheckAdjacentPath, EntriesWhoseChunkOrWallIsGoneAreSkipped) {
    outpost::testing::TestWorld world;
    engine::GameObject* area = nullptr;
    engine::GameObject* gone = nullptr;
    engine::GameObject* goneWall = nullptr;
    engine::GameObject* kept = nullptr;
    engine::GameObject* down = nullptr;
    world.Build([&] {
        area = &engine::GameObject::Create("Area");
        area->SetActive(false);  // starts once the others are gone
        auto& check = area->AddComponent<CheckAdjacentPath>();
        gone = &engine::GameObject::Create("Gone");
        kept = &engine::GameObject::Create("Kept wall");
        down = &engine::GameObject::Create("Wall");
        goneWall = &engine::GameObject::Create("Gone wall");
        // The first entry has lost its chunk, so its wall must stay. The second has an open chunk
        // and a lost wall listed first, so the wall behind it shows that the loop carries on.
        check.adjacentData = {{gone, {kept}}, {&engine::GameObject::Create("Open"), {goneWall, down}}};
    });
    engine::Destroy(*gone);
    engine::Destroy(*goneWall);
    // Lets the destruction finish before the area wakes and reads its entries.
    world.StepFrame();
    area->SetActive(true);
    world.StepFrame();
    EXPECT_TRUE(kept->activeSelf());
    EXPECT_FALSE(down->activeSelf());
}

}  // namespace
