/*
 * Checks the ids that textures and meshes carry: unique across both kinds, moved along with the
 * contents, and announced once those contents end. The fixture subscribes to both destroyed events
 * and records the ids, which the tests compare with the ones they read while the objects were
 * alive. This lets data be told apart by id even when a new object takes the address of an old
 * one.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "engine/rendering/Mesh.h"
#include "engine/rendering/Texture.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Mesh;
using engine::Texture;

// Writes down every texture and mesh id announced as ended.
class RenderDataIdTest : public ::testing::Test {
protected:
    // Declared ahead of the subscriptions whose callbacks append to them, so the vectors are built
    // first and destroyed last.
    std::vector<std::uint64_t> endedTextures, endedMeshes;
    engine::Subscription textures =
        Texture::destroyed().Subscribe([this](std::uint64_t id) { endedTextures.push_back(id); });
    engine::Subscription meshes = Mesh::destroyed().Subscribe([this](std::uint64_t id) { endedMeshes.push_back(id); });
};

TEST_F(RenderDataIdTest, DataMadeWhereFreedDataLivedHasANewIdAndTheOldOneIsAnnounced) {
    // Raw aligned storage with placement new puts each round's texture at the same address, which
    // heap allocation would not guarantee.
    alignas(Texture) std::byte storage[sizeof(Texture)];
    std::set<std::uint64_t> seen;
    for (int round = 0; round < 3; ++round) {
        auto* texture = new (storage) Texture("textures/same.png");
        ASSERT_EQ(static_cast<void*>(texture), static_cast<void*>(storage));
        EXPECT_NE(texture->id(), 0u);
        EXPECT_TRUE(seen.insert(texture->id()).second) << "round " << round << ": an id is never handed out twice";
        const std::uint64_t id = texture->id();
        // An object made by placement new is ended by calling its destructor; the announcement
        // must have arrived by the time this returns.
        texture->~Texture();
        EXPECT_EQ(endedTextures.back(), id);
    }
    EXPECT_EQ(endedTextures.size(), 3u);
    const Mesh mesh;
    EXPECT_FALSE(seen.contains(mesh.id())) << "meshes and textures never share an id";
    EXPECT_TRUE(endedMeshes.empty()) << "ending textures says nothing about meshes";
}

// A copy is other data; a move carries the contents, and so the id, to the new place.
TEST_F(RenderDataIdTest, CopiesGetTheirOwnIdsMovesCarryTheIdAndWhatIsAssignedOverEnds) {
    Mesh source;
    source.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    source.indices = {0, 1, 2};
    const std::uint64_t original = source.id();

    Mesh copy = source;
    EXPECT_NE(copy.id(), original);
    Mesh moved = std::move(source);
    EXPECT_EQ(moved.id(), original) << "the same contents at a new place";
    // Reading the source after the move is deliberate: it must stay usable and have taken a fresh
    // id.
    EXPECT_NE(source.id(), original) << "the emptied object is other data now";
    EXPECT_NE(source.id(), copy.id());
    EXPECT_TRUE(endedMeshes.empty()) << "copying and moving end nothing";

    const std::uint64_t copyId = copy.id();
    // Copy assignment ends the old contents and gives the target a third id, neither its former
    // one nor that of moved.
    copy = moved;
    EXPECT_EQ(endedMeshes, (std::vector<std::uint64_t>{copyId})) << "the contents assigned over end";
    EXPECT_NE(copy.id(), copyId);
    EXPECT_NE(copy.id(), original);

    // Even the emptied object's id counts as live data, so it is announced when the move back
    // replaces it.
    const std::uint64_t sourceId = source.id();
    source = std::move(moved);
    EXPECT_EQ(endedMeshes, (std::vector<std::uint64_t>{copyId, sourceId}));
    EXPECT_EQ(source.id(), original);
    EXPECT_NE(moved.id(), original);
}

// Textures decoded from downloads may be made on worker threads; they end on the main thread.
TEST_F(RenderDataIdTest, TexturesMadeOnOtherThreadsGetIdsOfTheirOwn) {
    outpost::testing::TestWorld world;
    constexpr int kThreads = 4, kEach = 200;
    std::vector<std::vector<std::unique_ptr<Texture>>> made(kThreads);
    std::vector<std::thread> threads;
    // Each thread appends only to its own batch, and the outer vector already has its full size,
    // so the batches need no lock.
    for (auto& batch : made) {
        threads.emplace_back([&batch] {
            for (int i = 0; i < kEach; ++i) {
                batch.push_back(std::make_unique<Texture>());
                batch.back()->SetPixels(1, 1, {0, 0, 0, 255});
            }
        });
    }
    for (auto& thread : threads) thread.join();
    std::set<std::uint64_t> ids;
    for (const auto& batch : made)
        for (const auto& texture : batch) ids.insert(texture->id());
    // Four threads with 200 textures each must give 800 distinct ids; one duplicate would make the
    // set smaller.
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(kThreads * kEach));
    // The textures end on this thread, after the join, so the callback's push_back needs no lock
    // either.
    made.clear();
    EXPECT_EQ(std::set<std::uint64_t>(endedTextures.begin(), endedTextures.end()), ids);
}

}  // namespace
