/*
 * Gives a built level its look by adding meshes, canvases, a light and a camera to the scene.
 * Ground and title come from the level data, while zones, markers and the camera target are found
 * among the objects already in the scene, so the level must be built first. Mission visuals and
 * markers become children of the objects they show and move with them. Materials are fetched by
 * name from the shared assets, so many renderers use the same one.
 */
#include "levels/LevelVisuals.h"

#include "engine/Assets.h"
#include "engine/FindObjects.h"
#include "engine/GameObject.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Light.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/missions/MissionController.h"
#include "game/presentation/CameraFollow.h"
#include "game/presentation/MissionProgressSlider.h"

namespace outpost {
namespace {

// Shared by the camera and the progress bars: the camera sits at this offset from its target, and
// the bars are turned along its negation, so changing it keeps both in step.
constexpr engine::Vector3 kCameraOffset{0, 14, -13};
// The progress bars' fill; tests look for it on screen.
constexpr engine::Color kProgressFill{1.0f, 0.55f, 0.1f, 1};

// Colours and transparency come from assets/materials/<name>.json.
engine::Material& Shared(engine::Assets& assets, const char* name) { return assets.Get<engine::Material>(name); }

// The material is shared and not copied, so changing it later changes every object drawn with it.
engine::MeshRenderer& AddMesh(engine::GameObject& object, engine::PrimitiveType type, engine::Material& material) {
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.primitive = type;
    renderer.SetSharedMaterial(&material);
    return renderer;
}

engine::RectTransform& AddRect(engine::GameObject& object) { return object.AddComponent<engine::RectTransform>(); }

engine::Image& AddImage(engine::GameObject& object, engine::Color color) {
    auto& image = object.AddComponent<engine::Image>();
    image.color = color;
    return image;
}

// A 4 × 0.8 unit bar above the zone, turned to face the camera, with the mission's name on top.
void AddProgressBar(MissionController& mission, engine::Assets& assets) {
    auto& root = engine::GameObject::Create("Progress", &mission.gameObject());
    root.transform().SetLocalPosition({0, 2.5f, 0});
    // Looks along (0, -14, 13), the direction from the camera to its target. The rotation is fixed
    // here, which suffices as long as the camera keeps its angle.
    root.transform().SetRotation(engine::Quaternion::LookRotation(-kCameraOffset));
    // Scales layout units down to world units: 200 × 0.02 gives the 4 units of width and 40 × 0.02
    // the 0.8 of height.
    root.transform().SetLocalScale({0.02f, 0.02f, 0.02f});
    root.AddComponent<engine::Canvas>().renderMode = engine::Canvas::RenderMode::WorldSpace;
    AddRect(root).sizeDelta = {200, 40};

    auto& bar = engine::GameObject::Create("Slider", &root);
    AddRect(bar).Stretch();
    AddImage(bar, {0.1f, 0.1f, 0.12f, 0.85f});
    auto& fill = engine::GameObject::Create("Fill", &bar);
    auto& fillRect = AddRect(fill);
    fillRect.Stretch();
    AddImage(fill, kProgressFill);
    auto& slider = bar.AddComponent<engine::Slider>();
    // The slider only displays progress, so it takes no input from the player.
    slider.interactable = false;
    // The fill must be assigned before UpdateVisuals, which has no rectangle to lay out otherwise.
    slider.fillRect = &fillRect;
    slider.UpdateVisuals();

    auto& label = engine::GameObject::Create("Label", &root);
    auto& labelRect = AddRect(label);
    // Anchored along the top edge of the bar with the pivot at the label's own bottom, so the text
    // sits above the bar. The width is added to the anchored span: 200 + 100 gives 300 units,
    // leaving room for names longer than the bar.
    labelRect.anchorMin = {0, 1};
    labelRect.anchorMax = {1, 1};
    labelRect.pivot = {0.5f, 0};
    labelRect.sizeDelta = {100, 30};
    auto& text = label.AddComponent<engine::Text>();
    text.fontSize = 22;
    text.alignment = engine::Text::Anchor::LowerCenter;
    text.wrap = false;

    // Ties mission, slider and label together. The label gets no text here; the component is
    // handed it along with the event asset, which is fetched by name and so is the same object for
    // whoever else asks for it.
    auto& progress = bar.AddComponent<MissionProgressSlider>();
    progress.mission = &mission;
    progress.slider = &slider;
    progress.label = &text;
    progress.MissionCompletionRateEvent = &assets.Get<IntIntIntEvent>("MissionCompletionRateEvent");
}

}  // namespace

// No step looks up an object that another step here creates; the lookups depend only on what the
// scene held before. Calling this twice would add a second set of everything.
void LevelVisuals::Add() {
    AddLighting();
    AddGround();
    AddMissions();
    AddMarkers();
    AddCamera();
    AddHud();
}

void LevelVisuals::AddLighting() {
    auto& sun = engine::GameObject::Create("Sun");
    sun.transform().SetRotation(engine::Quaternion::Euler(50, -30, 0));
    sun.AddComponent<engine::Light>().intensity = 0.8f;
    // The ambient light is a component too and shares the sun's object.
    sun.AddComponent<engine::RenderSettings>().ambientLight = {0.45f, 0.45f, 0.5f, 1};
}

void LevelVisuals::AddGround() {
    engine::Material* tiles[2] = {&Shared(assets_, "Ground"),
                                  &Shared(assets_, "Ground alternate")};
    for (const auto& chunk : level_.chunks) {
        auto& ground = engine::GameObject::Create("Ground " + std::to_string(chunk.id));
        // A plane is 10 × 10: each chunk gets 30 × 30 around its missions.
        ground.transform().SetPosition(chunk.position + engine::Vector3{0, 0, 5});
        // Scaled by 3 and shifted 5 forward, the ground runs from 10 units behind the chunk's
        // position to 20 in front of it, and 15 to either side.
        ground.transform().SetLocalScale({3, 1, 3});
        // Even ids take the first material and odd ids the second, so neighbours with consecutive
        // ids differ. Casting before the remainder keeps the index at 0 or 1, where a negative int
        // could give -1.
        AddMesh(ground, engine::PrimitiveType::Plane, *tiles[static_cast<std::size_t>(chunk.id) % 2]);
    }
}

void LevelVisuals::AddMissions() {
    engine::Material& zone = Shared(assets_, "Mission zone");
    for (MissionController* mission : engine::FindObjectsOfType<MissionController>(true)) {
        auto& disc = engine::GameObject::Create("Zone disc", &mission->gameObject());
        // Flattened to a thin disc; the zone's progress bar hangs well above it at 2.5.
        disc.transform().SetLocalScale({4, 0.02f, 4});
        disc.transform().SetLocalPosition({0, 0.06f, 0});  // clear of the ground, so the two never fight for depth
        AddMesh(disc, engine::PrimitiveType::Cylinder, zone);
        AddProgressBar(*mission, assets_);
    }
}

void LevelVisuals::AddMarkers() {
    // Found by its exact name; a scene without a checkpoint just gets no pole.
    if (auto* checkpoint = engine::GameObject::Find("Checkpoint")) {
        auto& pole = engine::GameObject::Create("Pole", checkpoint);
        pole.transform().SetLocalScale({0.3f, 1.5f, 0.3f});
        // Raised by as much as its y scale, so that the pole stands on the checkpoint's origin
        // instead of being sunk halfway into it.
        pole.transform().SetLocalPosition({0, 1.5f, 0});
        AddMesh(pole, engine::PrimitiveType::Cylinder, Shared(assets_, "Checkpoint"));
    }
    // The commander is a marker until the squad walks.
    if (auto* commander = engine::GameObject::FindWithTag("Player")) {
        auto& body = engine::GameObject::Create("Marker", commander);
        body.transform().SetLocalPosition({0, 1, 0});
        AddMesh(body, engine::PrimitiveType::Capsule, Shared(assets_, "Commander"));
    }
}

void LevelVisuals::AddCamera() {
    auto& object = engine::GameObject::Create("Main Camera");
    object.SetTag("MainCamera");
    auto& camera = object.AddComponent<engine::Camera>();
    camera.fieldOfView = 50;
    camera.backgroundColor = {0.55f, 0.7f, 0.85f, 1};
    auto& follow = object.AddComponent<CameraFollow>();
    // The same tag lookup as for the marker, so the camera follows the commander's object itself
    // and not the capsule under it.
    follow.target = engine::GameObject::FindWithTag("Player");
    follow.offset = kCameraOffset;
    // Comes last, once target and offset are both set.
    follow.Snap();
}

}  // namespace outpost

namespace outpost {

void LevelVisuals::AddHud() {
    auto& root = engine::GameObject::Create("HUD");
    AddRect(root);
    auto& canvas = root.AddComponent<engine::Canvas>();
    // Layout is in units of a 1280 × 720 screen. At 2560 × 1440 both ratios are 2, so the 36 unit
    // band covers 72 pixels.
    canvas.scaleMode = engine::Canvas::ScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {1280, 720};
    canvas.matchWidthOrHeight = 0.5f;
    auto& band = engine::GameObject::Create("Title", &root);
    auto& bandRect = AddRect(band);
    // Stretched across the top edge and hanging down from it; a zero width delta means exactly as
    // wide as the screen.
    bandRect.anchorMin = {0, 1};
    bandRect.anchorMax = {1, 1};
    bandRect.pivot = {0.5f, 1};
    bandRect.sizeDelta = {0, 36};
    // The band is decoration, so it must not catch pointer input meant for what lies beneath.
    AddImage(band, {0, 0, 0, 0.45f}).raycastTarget = false;
    auto& title = engine::GameObject::Create("Text", &band);
    auto& titleRect = AddRect(title);
    titleRect.Stretch();
    // Insets the text by 12 units at the left and right ends of the band.
    titleRect.SetOffsetMin({12, 0});
    titleRect.SetOffsetMax({-12, 0});
    auto& text = title.AddComponent<engine::Text>();
    text.text = level_.scene + "    F1 developer overlay    Esc quit";
    text.fontSize = 18;
    text.alignment = engine::Text::Anchor::MiddleLeft;
}

}  // namespace outpost
