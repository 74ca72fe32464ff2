/*
 * Checks that the first ObjectPool added becomes the shared instance, that a second pool loses its
 * component once a frame has run, and that the shared pointer is null again in a new world.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/GameObject.h"
#include "game/combat/ObjectPool.h"
#include "tests/support/TestWorld.h"

namespace {

using outpost::ObjectPool;
using outpost::testing::TestWorld;

TEST(SharedObjectPool, IsTheFirstPoolOfItsEngineAndANewEngineStartsWithout) {
    auto world = std::make_unique<TestWorld>();
    EXPECT_EQ(ObjectPool::SharedInstance(), nullptr);
    auto& first = engine::GameObject::Create("Pool").AddComponent<ObjectPool>();
    engine::GameObject::Create("Second pool").AddComponent<ObjectPool>();
    world->StepFrame();
    EXPECT_EQ(ObjectPool::SharedInstance(), &first);
    EXPECT_EQ(engine::GameObject::Find("Second pool")->GetComponent<ObjectPool>(), nullptr);

    // Resetting first matters: a bare assignment would build the new world while the old one still
    // lives.
    world.reset();
    world = std::make_unique<TestWorld>();
    EXPECT_EQ(ObjectPool::SharedInstance(), nullptr);
    auto& fresh = engine::GameObject::Create("Pool").AddComponent<ObjectPool>();
    EXPECT_EQ(ObjectPool::SharedInstance(), &fresh);
}

}  // namespace
