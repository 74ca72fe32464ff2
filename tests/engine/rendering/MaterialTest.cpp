#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/Texture.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Color;
using engine::Material;
using engine::Vector2;

TEST(Material, PropertiesAreKeptPerName) {
    Material material("Stone");
    engine::Texture main("textures/main.png"), detail("textures/detail.png");
    EXPECT_EQ(material.color(), Color::white()) << "a colour never set is white";
    EXPECT_EQ(material.GetTextureScale("_MainTex"), Vector2::one());
    material.SetColor(Color::red());
    material.SetColor("_EmissionColor", Color::blue());
    material.SetTexture("_MainTex", &main);
    material.SetTexture("_DetailTex", &detail);
    material.SetTextureOffset("_DetailTex", {0.25f, 0.5f});
    material.SetTextureScale("_MainTex", {2, 3});
    EXPECT_EQ(material.GetColor("_Color"), Color::red());
    EXPECT_EQ(material.GetColor("_EmissionColor"), Color::blue());
    EXPECT_EQ(material.mainTexture(), &main);
    EXPECT_EQ(material.GetTexture("_DetailTex"), &detail);
    EXPECT_EQ(material.GetTextureOffset("_DetailTex"), (Vector2{0.25f, 0.5f}));
    EXPECT_EQ(material.mainTextureOffset(), Vector2{}) << "offsets of different textures are separate";
    EXPECT_EQ(material.mainTextureScale(), (Vector2{2, 3}));
    EXPECT_EQ(material.GetTextureScale("_DetailTex"), Vector2::one());
}

TEST(MeshRenderer, OwnMaterialIsACopyThatLeavesTheSharedOneAlone) {
    outpost::testing::TestWorld world;
    Material shared("Shared");
    shared.SetColor(Color::green());
    auto& a = engine::GameObject::Create("A").AddComponent<engine::MeshRenderer>();
    auto& b = engine::GameObject::Create("B").AddComponent<engine::MeshRenderer>();
    a.SetSharedMaterial(&shared);
    b.SetSharedMaterial(&shared);

    a.material().SetColor(Color::red());
    EXPECT_EQ(a.drawnMaterial()->color(), Color::red());
    EXPECT_EQ(shared.color(), Color::green());
    EXPECT_EQ(b.drawnMaterial(), &shared);
    EXPECT_EQ(&a.material(), &a.material()) << "the copy is made once";

    // Swapping the shared material (as obstacle fading does) shows it again instead of the copy.
    Material faded("Faded");
    a.SetSharedMaterial(&faded);
    EXPECT_EQ(a.drawnMaterial(), &faded);
    a.SetSharedMaterial(&shared);
    EXPECT_EQ(a.drawnMaterial()->color(), Color::green());
}

}  // namespace
