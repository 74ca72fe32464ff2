/*
 * Covers material properties kept by name, the private copy a renderer makes of a shared material,
 * and the JSON files that give named materials their starting values. A file's values are read
 * when the material is made, so each file test writes its JSON into the fixture's temporary assets
 * folder first and creates the material afterwards. A file that is missing or wrong leaves the
 * material white with the reason in problem(), and a wrong one is logged as well.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/Application.h"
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
    // The calls without a name are shorthands: the red set above is read back here as _Color, and
    // the mainTexture calls below answer for _MainTex.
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

    // Asking for material() gives this renderer its own copy, so the red lands there while shared
    // stays green and b goes on drawing shared itself.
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
    // Green, not red: setting the shared material drops the copy for good, so its colour does not
    // return with the material it was copied from.
    EXPECT_EQ(a.drawnMaterial()->color(), Color::green());
}

// Named materials read their starting values from materials/<name>.json under the assets.
class MaterialFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same moment out of each other's
        // folders.
        assets = std::filesystem::temp_directory_path() / ("outpost-materials-" + std::to_string(::getpid()));
        std::filesystem::create_directories(assets / "materials");
        // The assets folder must be set before a test makes a named material, or the lookup would
        // go elsewhere. Members are built before SetUp runs, so world can already supply the data
        // folder.
        engine::Application::Configure({assets, world.dataDir(), world.dataDir() / "cache"}, true);
    }
    void TearDown() override { std::filesystem::remove_all(assets); }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the text is
        // complete on disk before the next line reads it.
        std::ofstream(assets / "materials" / (name + ".json")) << text;
    }

    outpost::testing::TestWorld world;
    std::filesystem::path assets;
};

TEST_F(MaterialFileTest, ANamedMaterialStartsFromItsFile) {
    Write("Glass", R"({"color": [0.5, 1, 0, 0.25], "transparent": true, "mainTexture": "textures/glass.png",
                      "mainTextureScale": [2, 3], "mainTextureOffset": [0.5, 0]})");
    Material& glass = world.engine().assets().Get<Material>("Glass");
    EXPECT_EQ(glass.color(), (Color{0.5f, 1, 0, 0.25f}));
    EXPECT_TRUE(glass.transparent);
    ASSERT_NE(glass.mainTexture(), nullptr);
    EXPECT_EQ(glass.mainTexture()->name(), "textures/glass.png");
    EXPECT_EQ(glass.mainTexture(), &world.engine().assets().Get<engine::Texture>("textures/glass.png"))
        << "textures are shared by name";
    EXPECT_EQ(glass.mainTextureScale(), (Vector2{2, 3}));
    EXPECT_EQ(glass.mainTextureOffset(), (Vector2{0.5f, 0}));

    // An empty text means the file was found and accepted; the material below shows the other
    // outcome.
    EXPECT_EQ(glass.problem(), "");

    const Material plain("Nowhere");
    EXPECT_EQ(plain.color(), Color::white()) << "a material without a file is white";
    EXPECT_FALSE(plain.transparent);
    EXPECT_EQ(plain.problem(), "there is no such file") << "the asset check reports it";
}

TEST_F(MaterialFileTest, ABadFileIsLoggedWithTheMemberAtFault) {
    // Each text is paired with words the log must contain. The cut-off text cannot be parsed, so
    // no member can be named and the material's own name is looked for instead.
    const struct {
        const char* text;
        const char* mentions;
    } cases[] = {
        {R"({"color": [1, 0]})", "color"},
        {R"({"color": [1, 0, 0, "x"]})", "color"},
        {R"({"transparent": "yes"})", "transparent"},
        {R"({"mainTexture": 3})", "mainTexture"},
        {R"([1, 2])", "not a JSON object"},
        {R"({"color": )", "Broken"},
        {R"({"color": [[[[[[[[[]]]]]]]]]})", "nested deeper than 8 levels"},
    };
    for (const auto& c : cases) {
        // Without this, a line logged for an earlier case could satisfy the search for a later
        // one.
        world.ClearLog();
        Write("Broken", c.text);
        const Material material("Broken");
        EXPECT_EQ(material.color(), Color::white()) << c.text;
        bool logged = false;
        for (const auto& line : world.log()) logged = logged || line.find(c.mentions) != std::string::npos;
        EXPECT_TRUE(logged) << c.text;
        EXPECT_FALSE(material.problem().empty()) << c.text << ": the asset check would miss it";
    }
}

TEST_F(MaterialFileTest, OnlyARegularFileIsReadAndOneAtTheDepthLimitIs) {
    // The nesting below is written out by hand for a limit of 8: the object is one level and the
    // seven arrays are the rest. Changing the limit stops the build here until the text is
    // adjusted.
    static_assert(Material::kMaxJsonDepth == 8);
    Write("Deepest", R"({"color": [1, 0, 0, 1], "unused": [[[[[[[]]]]]]]})");
    EXPECT_EQ(Material("Deepest").color(), Color::red());
    // Opening a FIFO for reading waits for a writer that never comes.
    ASSERT_EQ(::mkfifo((assets / "materials" / "Pipe.json").c_str(), 0600), 0);
    // The file type has to be checked before the open, so a mistake there shows up as a test that
    // hangs, not as a failed expectation.
    const Material pipe("Pipe");
    EXPECT_EQ(pipe.problem(), "it is not a regular file");
    EXPECT_EQ(pipe.color(), Color::white());
}

}  // namespace
