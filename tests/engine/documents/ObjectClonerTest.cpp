/*
 * Clones a live GameObject tree and checks that the copy stands on its own: references, component
 * handles and callbacks inside the tree lead to the copied objects, while a reference that leaves
 * the tree keeps its target. The fixture builds one small tree and an object outside it, and the
 * tests clone the whole tree or its middle part and compare the result with the source. A
 * registered probe records at Awake what its reference held, which shows whether references were
 * in place before the copy woke.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Callbacks.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/documents/ObjectCloner.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::ObjectCloner;
using engine::Quaternion;
using engine::Vector3;

/// Notes at Awake what its reference points at by then.
class CloneProbe : public engine::Component {
public:
    int value = 0;
    engine::Handle<GameObject> other;
    engine::Handle<CloneProbe> partner;
    const engine::Prefab* spawn = nullptr;
    engine::Callbacks onPoke;
    // Empty until Awake has run and "nothing" when the reference was empty by then, so the two
    // situations can be told apart.
    std::string sawAtAwake;
    int pokes = 0;

    void Awake() override { sawAtAwake = other ? other->name() : "nothing"; }
    void Poke() { ++pokes; }
};

// Runs during static initialization, before any test builds a world. sawAtAwake and pokes are left
// out because they hold what a probe observed, not how it was set up.
const auto registration = engine::RegisterComponent<CloneProbe>("test::CloneProbe")
                              .Field("value", &CloneProbe::value).Range(0, 100)
                              .Field("other", &CloneProbe::other)
                              .Field("partner", &CloneProbe::partner)
                              .Field("spawn", &CloneProbe::spawn)
                              .Field("onPoke", &CloneProbe::onPoke)
                              .Method("Poke", &CloneProbe::Poke);

/// Made by code and never registered: no document can describe it, so no copy has it.
class Unregistered : public engine::Component {};

// spawn serves as an identity: the tests compare its address and do not instantiate it.
struct Cloning : ::testing::Test {
    outpost::testing::TestWorld world;
    engine::Prefab spawn{"Spawn", nullptr};
    GameObject* original = nullptr;
    GameObject* part = nullptr;
    GameObject* outside = nullptr;

    // original (probe -> part, partner on part, pokes part) / part (probe -> outside) / hidden
    Cloning() {
        world.Build([&] {
            outside = &GameObject::Create("Outside");
            original = &GameObject::Create("Body");
            original->SetTag("Enemy");
            original->SetLayer(3);
            original->transform().SetLocalScale({2, 2, 2});
            part = &GameObject::Create("Part", original);
            part->transform().SetLocalPosition({0, 1, 0});
            part->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
            auto& hidden = GameObject::Create("Hidden", part);
            // Gives the tree an inactive object at its deepest level, so a copy has to carry over
            // the active flag as well as the shape.
            hidden.SetActive(false);
            auto& partProbe = part->AddComponent<CloneProbe>();
            partProbe.other = outside;
            auto& rootProbe = original->AddComponent<CloneProbe>();
            rootProbe.value = 7;
            rootProbe.other = part;
            rootProbe.partner = &partProbe;
            rootProbe.spawn = &spawn;
            // The lambda captures the original's probe, so a copied lambda would go on poking the
            // original. The CallBinding beside it names the object, component type and method,
            // which is enough to aim the same call at another object.
            rootProbe.onPoke.Add(partProbe, [&partProbe] { partProbe.Poke(); },
                                 engine::CallBinding{part, "test::CloneProbe", "Poke", ""});
            original->AddComponent<Unregistered>();
            original->AddComponent<engine::Rigidbody>().SetMass(3);
        });
    }
};

TEST_F(Cloning, CopiesTheTreeWithItsFieldsAndPointsInnerReferencesAtTheCopies) {
    // The position passed in replaces the root's own, while its scale and the child's local
    // position come from the source.
    GameObject& copy = ObjectCloner::Clone(*original, {5, 0, 1}, Quaternion::Euler(0, 45, 0));
    EXPECT_EQ(copy.name(), "Body");
    EXPECT_EQ(copy.tag(), "Enemy");
    EXPECT_EQ(copy.layer(), 3);
    EXPECT_EQ(copy.parent(), nullptr);
    EXPECT_TRUE((copy.transform().position() - Vector3(5, 0, 1)).magnitude() < 1e-5f);
    EXPECT_EQ(copy.transform().localScale(), Vector3(2, 2, 2));
    ASSERT_EQ(copy.children().size(), 1u);
    GameObject& copiedPart = *copy.children()[0];
    EXPECT_EQ(copiedPart.transform().localPosition(), Vector3(0, 1, 0));
    ASSERT_EQ(copiedPart.children().size(), 1u);
    EXPECT_FALSE(copiedPart.children()[0]->activeSelf());

    auto* probe = copy.GetComponent<CloneProbe>();
    auto* partProbe = copiedPart.GetComponent<CloneProbe>();
    // Asserted rather than expected because both pointers are dereferenced from here on.
    ASSERT_TRUE(probe && partProbe);
    EXPECT_EQ(probe->value, 7);
    EXPECT_EQ(probe->other.get(), &copiedPart);
    // partner is a handle to a component, so mapping objects to their copies is not enough: it has
    // to end at the probe on the copied part.
    EXPECT_EQ(probe->partner.get(), partProbe);
    EXPECT_EQ(partProbe->other.get(), outside);  // outside the tree: kept
    EXPECT_EQ(probe->spawn, &spawn);
    EXPECT_EQ(probe->sawAtAwake, "Part");        // references resolved before it woke
    probe->onPoke.Invoke();
    EXPECT_EQ(partProbe->pokes, 1);
    // Together with the count of 1 above, this shows that the call moved to the copy and was not
    // made on both.
    EXPECT_EQ(part->GetComponent<CloneProbe>()->pokes, 0);

    EXPECT_EQ(copy.GetComponent<Unregistered>(), nullptr);
    ASSERT_NE(copy.GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_FLOAT_EQ(copy.GetComponent<engine::Rigidbody>()->mass(), 3);
}

TEST_F(Cloning, GoesUnderTheGivenParentAndLeavesTheOriginalAlone) {
    auto& holder = GameObject::Create("Holder");
    holder.transform().SetPosition({10, 0, 0});
    // The position is in world space: (10, 2, 0) under a holder at x = 10 becomes the local
    // position (0, 2, 0).
    GameObject& copy = ObjectCloner::Clone(*part, {10, 2, 0}, Quaternion::identity(), &holder);
    EXPECT_EQ(copy.parent(), &holder);
    EXPECT_EQ(copy.transform().localPosition(), Vector3(0, 2, 0));
    // The source is itself a child here, so cloning it must neither move it nor add the copy to
    // its parent's children.
    EXPECT_EQ(part->parent(), original);
    EXPECT_EQ(original->children().size(), 1u);
    EXPECT_EQ(part->GetComponent<CloneProbe>()->other.get(), outside);
}

TEST_F(Cloning, AValuePastWhatADocumentMayHoldIsCopiedAllTheSame) {
    auto* probe = part->GetComponent<CloneProbe>();
    probe->value = 500;  // past the field's range: set by code, never by a document
    GameObject& copy = ObjectCloner::Clone(*part, {}, Quaternion::identity());
    auto* copied = copy.GetComponent<CloneProbe>();
    // Range(0, 100) binds what is read from a document. A copy that went through that check would
    // lose the 500, and perhaps the fields after it, which is why other is compared too.
    EXPECT_EQ(copied->value, 500);
    EXPECT_EQ(copied->other.get(), outside);
    EXPECT_EQ(copy.children().size(), 1u);
}

TEST_F(Cloning, AReferenceToAnObjectDestroyedSinceIsLeftEmpty) {
    engine::Destroy(*outside);
    // Lets the destruction be carried out first, so the handle in the source is already empty when
    // it is cloned.
    world.StepFrame();
    GameObject& copy = ObjectCloner::Clone(*part, {}, Quaternion::identity());
    EXPECT_FALSE(copy.GetComponent<CloneProbe>()->other);
    EXPECT_EQ(copy.GetComponent<CloneProbe>()->sawAtAwake, "nothing");
}

}  // namespace
