/*
 * Draws one small scene with the built game and checks the picture where known world points must
 * appear. The scene document goes into a temporary assets folder with the shipped zone materials
 * and textures, and the game writes a screenshot under Xvfb. ScenePoints then sets up the same
 * camera in the test process and projects world points to pixels, so its position, rotation, field
 * of view and picture size have to match the document and the screenshot. Most colours are judged
 * relative to the lit floor.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Screen.h"
#include "tests/support/Picture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"
#include "tests/support/Xvfb.h"

namespace {

using outpost::testing::Picture;
using outpost::testing::Rgb;

// Opening a stream creates no folders, so they are made first. The file is closed by the end of
// the statement that writes it.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// `name` is relative to the assets folder and keeps its subfolder in the copy. Copying onto an
// existing file throws, as copy_file does not overwrite by default.
void CopyShipped(const std::filesystem::path& assets, const std::string& name) {
    std::filesystem::create_directories((assets / name).parent_path());
    std::filesystem::copy_file(std::filesystem::path(OUTPOST_SOURCE_DIR "/assets") / name, assets / name);
}

// The level's camera height, distance and field of view over a grey floor; a pillar in a
// slanting sun, and two mission zones of different kinds (shooting, purchase) painted from the
// shipped materials.
constexpr const char* kSceneLook = R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 14, -13], "rotation": [47.12, 0, 0],
   "components": [{"component": "engine::Camera", "fieldOfView": 50, "backgroundColor": [0, 0, 0, 1]}]},
  {"name": "Sun", "rotation": [50, 150, 0],
   "components": [{"component": "engine::Light", "intensity": 0.8, "shadows": "Hard", "shadowStrength": 1},
                  {"component": "engine::RenderSettings", "ambientLight": [0.2, 0.2, 0.2, 1]}]},
  {"name": "Floor", "scale": [3, 1, 3],
   "components": [{"component": "engine::MeshRenderer", "primitive": "Plane", "sharedMaterial": "Grey", "castShadows": false}]},
  {"name": "Pillar", "position": [-5, 1, 0], "scale": [1, 2, 1],
   "components": [{"component": "engine::MeshRenderer", "sharedMaterial": "Grey"}]},
  {"name": "Shooting zone", "position": [1, 0.04, 0], "scale": [0.4, 1, 0.4],
   "components": [{"component": "engine::MeshRenderer", "primitive": "Plane", "sharedMaterial": "Zone shooting", "castShadows": false}]},
  {"name": "Depot zone", "position": [6, 0.04, 0], "scale": [0.4, 1, 0.4],
   "components": [{"component": "engine::MeshRenderer", "primitive": "Plane", "sharedMaterial": "Zone money", "castShadows": false}]}
]})";

/// Where world points land in a 1280 × 720 picture of kSceneLook's camera.
class ScenePoints {
public:
    ScenePoints() {
        // The projection must work in the screenshot's size. The camera's 47.12 degrees are the
        // arctangent of 14/13, its height over its distance, so it looks at the world's origin.
        engine::Screen::SetSize(1280, 720);
        auto& eye = engine::GameObject::Create("Camera");
        eye.transform().SetPosition({0, 14, -13});
        eye.transform().SetRotation(engine::Quaternion::Euler(47.12f, 0, 0));
        camera_ = &eye.AddComponent<engine::Camera>();
        camera_->fieldOfView = 50;
    }
    std::pair<int, int> Pixel(engine::Vector3 world) const {
        const engine::Vector3 screen = camera_->WorldToScreenPoint(world);
        // Screen y counts up from the bottom and picture rows count down from the top: y 0 becomes
        // row 719.
        return {static_cast<int>(screen.x), 719 - static_cast<int>(screen.y)};
    }
    /// A point of a zone decal of 4 m across at `centre`, by its texture coordinates.
    std::pair<int, int> Decal(engine::Vector3 centre, float u, float v) const {
        // Texture coordinate 0.5 is the centre and 0 and 1 are the edges, 2 m away; u 0.3, for
        // example, lies 0.8 m to the left. The 0.04 is the decals' height above the floor, so
        // callers give a centre at height 0.
        return Pixel(centre + engine::Vector3{(u - 0.5f) * 4, 0.04f, (v - 0.5f) * 4});
    }

private:
    // Members are set up before the constructor's body runs, so the world is there when the body
    // creates the camera object.
    outpost::testing::TestWorld world_;
    engine::Camera* camera_ = nullptr;
};

int Brightness(Rgb p) { return p.r + p.g + p.b; }

TEST(Screenshot, TheSunsShadowsAndEachZoneKindsIconAreDrawnFromTheDefaultCamera) {
    outpost::testing::TempFolder dir("outpost-look");
    const auto assets = dir.path / "assets";
    WriteFile(assets / "scenes/Look.json", kSceneLook);
    WriteFile(assets / "materials/Grey.json", R"({"color": [0.6, 0.6, 0.6, 1]})");
    // A material is copied together with the texture of its kind; the grey one for floor and
    // pillar is written above.
    for (const char* kind : {"shooting", "money"}) {
        CopyShipped(assets, std::string("materials/Zone ") + kind + ".json");
        CopyShipped(assets, std::string("textures/zone ") + kind + ".json");
    }
    const auto file = dir.path / "look.png";
    const auto run = outpost::testing::RunUnderXvfb(
        OUTPOST_EXECUTABLE, {"--screenshot", file.string(), "--seconds", "0.1", "--scene", "Look", "--assets",
                             assets.string(), "--data-dir", (dir.path / "data").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("Texture"), std::string::npos) << run.err;
    const Picture picture(file);
    ASSERT_EQ(picture.width, 1280);
    ASSERT_EQ(picture.height, 720);
    const ScenePoints points;
    auto at = [&](std::pair<int, int> p) { return picture.At(p.first, p.second); };

    // The sun travels along its forward axis, towards the camera: the pillar casts onto the floor
    // in front of it, where the pillar hides none of it.
    const engine::Vector3 sun = engine::Quaternion::Euler(50, 150, 0) * engine::Vector3::forward();
    // Follows the ray through the pillar's centre, at height 1, down to the floor. The sun's
    // direction is about (0.32, -0.77, -0.56), so the ray is stretched by 1 / 0.77 and lands near
    // x -4.6, z -0.7, just in front of the pillar's side at z -0.5.
    const engine::Vector3 shadow = engine::Vector3{-5, 1, 0} + sun * (1 / -sun.y);
    const Rgb lit = at(points.Pixel({-3, 0, -4})), shaded = at(points.Pixel(shadow));
    EXPECT_GT(Brightness(lit), 300) << "the open floor is lit";
    EXPECT_LT(Brightness(shaded), Brightness(lit) / 2) << "the pillar's shadow at (" << shadow.x << ", " << shadow.z << ")";
    // 2.5 m nearer to the camera is beyond the shadow of the pillar's top, which ends near z -2. A
    // floor that is dark as a whole would fail here.
    EXPECT_GT(Brightness(at(points.Pixel(shadow + engine::Vector3{0, 0, -2.5f}))), Brightness(lit) * 9 / 10)
        << "beside the shadow the floor is lit";

    const engine::Vector3 shooting{1, 0, 0}, depot{6, 0, 0};
    // v 0.955 is 1.82 m from the centre of a decal that reaches 2 m. Yellow is told by much red
    // and less than half as much blue.
    const Rgb edge = at(points.Decal(shooting, 0.5f, 0.955f));
    EXPECT_GT(edge.r, 150) << "the zone's edge is a yellow ring";
    EXPECT_LT(edge.b * 2, edge.r);
    EXPECT_LT(Brightness(at(points.Decal(shooting, 0.5f, 0.6f))), Brightness(lit) * 3 / 4)
        << "the zone's inside is shaded darker than the floor";
    // The crosshair: a white dot in the middle and white ticks above and below it.
    for (const auto& [u, v] : {std::pair{0.5f, 0.5f}, std::pair{0.5f, 0.3f}, std::pair{0.5f, 0.7f}, std::pair{0.3f, 0.5f}}) {
        SCOPED_TRACE(std::to_string(u) + ", " + std::to_string(v));
        // The last of the four points is the tick on the left. Brightness alone could be met by a
        // bright yellow, so blue is checked too.
        const Rgb ink = at(points.Decal(shooting, u, v));
        EXPECT_GT(Brightness(ink), Brightness(lit) * 5 / 4);
        EXPECT_GT(ink.b, 130) << "white, not the ring's yellow";
    }
    // The purchase zone shows a gold coin where the shooting zone has its dot.
    const Rgb coin = at(points.Decal(depot, 0.6f, 0.5f));
    EXPECT_GT(coin.r, 150);
    EXPECT_LT(coin.b * 2, coin.r) << "gold";
    EXPECT_LT(Brightness(at(points.Decal(depot, 0.5f, 0.77f))), Brightness(lit) * 3 / 4)
        << "no tick above the coin";
}

}  // namespace
