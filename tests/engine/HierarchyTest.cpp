#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using outpost::testing::TestWorld;

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << "y";
    EXPECT_NEAR(actual.z, expected.z, 1e-4) << "z";
}

/// grandparent → parent → child, each with its own local pose.
struct Chain {
    GameObject& grandparent = GameObject::Create("grandparent");
    GameObject& parent = GameObject::Create("parent", &grandparent);
    GameObject& child = GameObject::Create("child", &parent);
};

struct Hierarchy : ::testing::Test {
    TestWorld world;
};

bool IsRoot(const GameObject& go) {
    for (const auto& root : go.scene().rootObjects()) {
        if (root.get() == &go) return true;
    }
    return false;
}

TEST_F(Hierarchy, ParentingUnderItselfOrADescendantIsRefusedWithAnError) {
    struct Case {
        const char* object;
        const char* newParent;
    };
    const Case cases[] = {
        {"grandparent", "grandparent"}, {"grandparent", "parent"}, {"grandparent", "child"}, {"parent", "child"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.object) + " under " + c.newParent);
        world.ClearLog();
        Chain chain;
        chain.grandparent.transform().SetLocalScale({2, 2, 2});
        GameObject* object = GameObject::Find(c.object);
        GameObject* newParent = GameObject::Find(c.newParent);
        GameObject* parentBefore = object->parent();

        object->transform().SetParent(&newParent->transform());

        EXPECT_TRUE(world.Logged("Transform '" + std::string(c.object) + "' can't be parented under '" + c.newParent +
                                 "' because that is the object itself or one of its children"));
        EXPECT_EQ(object->parent(), parentBefore);
        EXPECT_TRUE(IsRoot(chain.grandparent));
        EXPECT_EQ(chain.child.parent(), &chain.parent);
        EXPECT_EQ(chain.parent.parent(), &chain.grandparent);
        ExpectNear(chain.child.transform().lossyScale(), {2, 2, 2});
        engine::Destroy(chain.grandparent);
        world.StepFrame();
    }
}

}  // namespace
