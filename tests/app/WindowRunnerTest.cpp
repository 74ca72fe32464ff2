/*
 * Checks the game's window and its screenshots in two ways. Some tests start the built game as a
 * child process, read its exit code and error text and sample pixels of the PNG it wrote. Others
 * run a WindowRunner in the test process, with scenes made in code or a callback after each frame
 * that puts SDL events into the queue as a player's actions would; these first ask RanUnderXvfb
 * and return if it says true. Picture positions count from the top-left corner, and each test
 * keeps its save and its files in a temporary folder of its own.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/PngWriter.h"
#include "app/WindowRunner.h"
#include "engine/DataDirectory.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Light.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/RenderSettings.h"
#include "engine/Engine.h"
#include "engine/FindObjects.h"
#include "game/missions/MissionController.h"
#include "game/squad/CharacterMissionController.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/Picture.h"
#include "tests/support/ProcessRun.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Xvfb.h"

namespace {

struct TempDir : outpost::testing::TempFolder {
    TempDir() : TempFolder("outpost-shot") {}
};

using outpost::testing::Picture;
using outpost::testing::Rgb;

::testing::AssertionResult Near(Rgb actual, Rgb expected, int tolerance = 8) {
    // The channels are compared one by one and the limit itself still passes: with a tolerance of
    // 8, a red of 247 is near 255 and 246 is not.
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    // Names both colours, because EXPECT_TRUE on a plain bool would report no more than that it
    // was false.
    return ::testing::AssertionFailure() << "pixel is (" << actual.r << ", " << actual.g << ", " << actual.b
                                         << "), expected about (" << expected.r << ", " << expected.g << ", "
                                         << expected.b << ")";
}

using outpost::testing::kNoLeakReport;
using outpost::testing::RanUnderXvfb;
using outpost::testing::RunUnderXvfb;

// Leaves the scene at its default and the privacy question unanswered. Tests append further flags
// at the end; those that go through env put its options and the game's path in front, so that this
// list still follows the program directly.
std::vector<std::string> GameArguments(const std::filesystem::path& shot, const TempDir& dir, const char* seconds) {
    return {"--screenshot", shot.string(), "--seconds", seconds, "--data-dir", (dir.path / "data").string(),
            "--assets", OUTPOST_SOURCE_DIR "/assets"};
}

// A red cube in front of a blue wall, lit only by white ambient light so colours come out
// exact, and a white label in the top-left corner.
void BuildTinyScene(engine::Scene&) {
    // An unrotated camera looks along positive z, so from z -10 it sees the cube at 0 before the
    // wall at 5.
    auto& camera = engine::GameObject::Create("Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition({0, 0, -10});
    camera.AddComponent<engine::Camera>().backgroundColor = engine::Color::black();
    auto& sun = engine::GameObject::Create("Sun");
    sun.AddComponent<engine::Light>().intensity = 0;
    sun.AddComponent<engine::RenderSettings>().ambientLight = engine::Color::white();

    // The renderers are handed pointers to these materials and go on drawing after this function
    // has returned, so the materials must outlive it; as statics they last until the process ends.
    static engine::Material red("Red"), blue("Blue");
    red.SetColor(engine::Color::red());
    blue.SetColor(engine::Color::blue());
    auto& wall = engine::GameObject::Create("Wall");
    wall.transform().SetPosition({0, 0, 5});
    wall.transform().SetLocalScale({40, 40, 1});
    auto& wallRenderer = wall.AddComponent<engine::MeshRenderer>();
    wallRenderer.primitive = engine::PrimitiveType::Quad;
    wallRenderer.SetSharedMaterial(&blue);
    auto& cube = engine::GameObject::Create("Cube");
    cube.transform().SetLocalScale({2, 2, 2});
    cube.AddComponent<engine::MeshRenderer>().SetSharedMaterial(&red);

    auto& canvas = engine::GameObject::Create("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    auto& label = engine::GameObject::Create("Label", &canvas);
    auto& rect = label.AddComponent<engine::RectTransform>();
    // Anchors and pivot at (0, 1) tie the label's top-left corner to the canvas's. With 10 across
    // and 10 down, a box of 240 × 50 covers x 10 to 250 and y 10 to 60.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 1};
    rect.anchoredPosition = {10, -10};
    rect.sizeDelta = {240, 50};
    auto& text = label.AddComponent<engine::Text>();
    text.text = "OUTPOST";
    text.fontSize = 32;
}

// A red cube in front of a blue wall, lit only by white ambient light so colours come out
// exact, and a white label in the top-left corner: a scene document of its own assets folder.
constexpr const char* kTinyDocument = R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"component": "engine::Camera", "backgroundColor": [0, 0, 0, 1]}]},
  {"name": "Sun", "components": [{"component": "engine::Light", "intensity": 0},
                                 {"component": "engine::RenderSettings", "ambientLight": [1, 1, 1, 1]}]},
  {"name": "Wall", "position": [0, 0, 5], "scale": [40, 40, 1],
   "components": [{"component": "engine::MeshRenderer", "primitive": "Quad", "sharedMaterial": "Blue"}]},
  {"name": "Cube", "scale": [2, 2, 2], "components": [{"component": "engine::MeshRenderer", "sharedMaterial": "Red"}]},
  {"name": "Canvas", "components": [{"component": "engine::RectTransform"}, {"component": "engine::Canvas"}],
   "children": [{"name": "Label", "components": [
     {"component": "engine::RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
      "anchoredPosition": [10, -10], "sizeDelta": [240, 50]},
     {"component": "engine::Text", "text": "OUTPOST", "fontSize": 32}]}]}
]})";

// Creates the parent folders first, since opening a stream does not. The unnamed stream closes the
// file at the end of its statement, so a game started afterwards reads it whole.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A small window saving into `folder`, on the game's own assets.
outpost::WindowRunner::Options SmallWindow(const std::filesystem::path& folder) {
    // For tests that run the window in their own process; they change single options afterwards,
    // such as the assets folder. The screenshot, the scenes and the callback after each frame are
    // left for the test to set.
    outpost::WindowRunner::Options options;
    options.dataDir = folder / "data";
    options.assetsDir = OUTPOST_SOURCE_DIR "/assets";
    options.width = 320;
    options.height = 240;
    return options;
}

TEST(Screenshot, ATinyDocumentSceneShowsTheCubeBeforeThePlaneAndTheLabel) {
    TempDir dir;
    const auto assets = dir.path / "assets";
    WriteFile(assets / "scenes/Tiny.json", kTinyDocument);
    WriteFile(assets / "materials/Red.json", R"({"color": [1, 0, 0, 1]})");
    WriteFile(assets / "materials/Blue.json", R"({"color": [0, 0, 1, 1]})");
    const auto file = dir.path / "tiny.png";
    // The child process gets an assets folder that holds just this scene and its two materials, so
    // a change to the shipped assets cannot alter the picture.
    const auto run = RunUnderXvfb(OUTPOST_EXECUTABLE, {"--screenshot", file.string(), "--seconds", "0.1", "--scene",
                                                       "Tiny", "--assets", assets.string(), "--data-dir",
                                                       (dir.path / "data").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const Picture picture(file);
    ASSERT_EQ(picture.width, 1280);
    ASSERT_EQ(picture.height, 720);
    EXPECT_TRUE(Near(picture.At(640, 360), {255, 0, 0})) << "the cube in the middle, before the wall";
    // 40 pixels right of and below the middle is still on the cube, so a single red pixel is not
    // enough.
    EXPECT_TRUE(Near(picture.At(680, 400), {255, 0, 0}));
    EXPECT_TRUE(Near(picture.At(1100, 600), {0, 0, 255})) << "the wall around it";
    EXPECT_TRUE(Near(picture.At(100, 650), {0, 0, 255}));
    // The label's glyphs: white pixels inside its box, none outside it.
    EXPECT_GT(picture.CountNear({255, 255, 255}, 20, 10, 10, 250, 60), 150);
    // The label's box ends at row 60. From row 70 down, over the full width, a white pixel would
    // mean that the text left its box or that a surface came out too bright.
    EXPECT_EQ(picture.CountNear({255, 255, 255}, 20, 0, 70, 1280, 720), 0);
}

// A PNG texture of four colours, one per quarter, shown over the whole screen.
void BuildTexturedScene(engine::Scene&) {
    engine::GameObject::Create("Camera").AddComponent<engine::Camera>().backgroundColor = engine::Color::black();
    auto& canvas = engine::GameObject::Create("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    auto& picture = engine::GameObject::Create("Picture", &canvas);
    // Stretched over the canvas, the image fills the window, so each quarter of the texture covers
    // a quarter of the picture.
    picture.AddComponent<engine::RectTransform>().Stretch();
    // The component is given a pointer to a texture that the running engine's assets hand out, so
    // the lookup has to happen while the runner builds the scene; before Run this test has set up
    // no engine to ask.
    picture.AddComponent<engine::RawImage>().texture =
        &engine::Engine::Current()->assets().Get<engine::Texture>("textures/quarters.png");
}

TEST(Screenshot, APngTextureIsShownTheRightWayUp) {
    // A true result leaves nothing to do in this process. It has to come first, before a folder or
    // a window is made.
    if (RanUnderXvfb()) return;
    engine::Debug::SetConsoleEnabled(false);
    TempDir dir;
    // The PNG is written straight into this folder, so the folder must be there beforehand.
    std::filesystem::create_directories(dir.path / "assets/textures");
    // Rows bottom first: red, green below; blue, white above.
    const std::vector<std::uint8_t> quarters{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    std::string error;
    ASSERT_TRUE(outpost::PngWriter::Write(dir.path / "assets/textures/quarters.png", 2, 2, quarters, &error)) << error;
    auto options = SmallWindow(dir.path);
    options.screenshot = dir.path / "textured.png";
    options.assetsDir = dir.path / "assets";
    // The scene is built in code, not read from a document: registerScenes files it under a name,
    // and firstScene has to ask for exactly that name.
    options.registerScenes = [](engine::SceneManager& scenes) { scenes.RegisterScene("Textured", BuildTexturedScene); };
    options.firstScene = "Textured";
    ASSERT_EQ(outpost::WindowRunner(options).Run(std::cerr), 0);

    // The window is 320 × 240, so the four samples are the centres of its quarters. The first
    // bytes written are the bottom row, red then green, while picture rows count down from the
    // top, so red belongs at y 180. A texture turned upside down on its way to the screen would
    // swap red with blue and green with white.
    const Picture picture(options.screenshot);
    EXPECT_TRUE(Near(picture.At(80, 60), {0, 0, 255})) << "top left";
    EXPECT_TRUE(Near(picture.At(240, 60), {255, 255, 255})) << "top right";
    EXPECT_TRUE(Near(picture.At(80, 180), {255, 0, 0})) << "bottom left";
    EXPECT_TRUE(Near(picture.At(240, 180), {0, 255, 0})) << "bottom right";
}

// Writes down what the application tells it about pausing.
struct PauseRecorder : engine::Component {
    // Static, because the runner builds the scene that holds the recorder and the test reads the
    // calls after Run has returned, without a pointer to the component.
    static inline std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

// Queues the event that SDL itself sends when a window changes, so the test needs no window
// manager to minimise anything. SDL copies the event, so the local variable may go out of scope.
void PushWindowEvent(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(what);
    SDL_PushEvent(&e);
}

TEST(Window, MinimisingPausesRestoringResumesAndEscapeQuitsCleanly) {
    if (RanUnderXvfb()) return;
    engine::Debug::SetConsoleEnabled(false);
    TempDir dir;
    auto options = SmallWindow(dir.path);
    options.registerScenes = [](engine::SceneManager& scenes) {
        // Adds the recorder to the tiny scene while it is being built, so it is in place well
        // before the events of frame 3.
        scenes.RegisterScene("Tiny", [](engine::Scene& scene) {
            BuildTinyScene(scene);
            engine::GameObject::Create("Recorder").AddComponent<PauseRecorder>();
        });
    };
    options.firstScene = "Tiny";
    std::uint64_t lastFrame = 0;
    options.afterFrame = [&](std::uint64_t frame) {
        lastFrame = frame;
        // Both events are queued in one go, so the restore does not depend on this callback being
        // called again while the window counts as minimised.
        if (frame == 3) {
            PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
            PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
        }
        // Three frames later the restore has been handled. Had the game stayed paused without
        // drawing, this frame would not come and the run would not end.
        if (frame == 6) {
            SDL_Event escape{};
            escape.type = SDL_KEYDOWN;
            escape.key.keysym.sym = SDLK_ESCAPE;
            SDL_PushEvent(&escape);
        }
    };
    // The list belongs to the class, not to a run, so entries from an earlier run in the same
    // process are dropped first.
    PauseRecorder::calls.clear();
    ASSERT_EQ(outpost::WindowRunner(options).Run(std::cerr), 0);
    // Exactly one pause and then one resume: a repeated call or the reverse order fails as well.
    EXPECT_EQ(PauseRecorder::calls, (std::vector<bool>{true, false}));
    EXPECT_EQ(lastFrame, 6u) << "Escape ends the game before another frame";
    // Closed cleanly: the data folder is free for the next game.
    EXPECT_TRUE(engine::DataDirectory::Claim(options.dataDir).directory);
}

// Fills in the scancode and leaves the key symbol at zero. The walk goes by the key's place on the
// keyboard, whereas the Escape events in these tests carry the symbol.
void PushKey(SDL_Scancode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = key;
    SDL_PushEvent(&e);
}

// The player's own keys on the real clock: walk (W and D held) until the commander stands in a
// zone, let go, and the mission there is worked.
TEST(Window, LettingGoOfTheKeysInAZoneWorksItsMission) {
    if (RanUnderXvfb()) return;
    engine::Debug::SetConsoleEnabled(false);
    TempDir dir;
    auto options = SmallWindow(dir.path);
    // A fresh save asks for consent first. Accepting after 0 gets the popup out of the way, so the
    // keys reach the game.
    options.privacyPopup = platform::PrivacyPopupPolicy{platform::PrivacyPopupPolicy::Kind::AcceptAfter, 0};
    // The callback moves through the phases in order, at most one a frame, and each waits for
    // something the game does: the commander's controller exists, a zone is entered, the work has
    // begun, the work has made progress. The final value tells how far the run came.
    enum class Phase { Start, Walking, LetGo, Worked } phase = Phase::Start;
    int enteredID = 0, worked = 0;
    options.afterFrame = [&](std::uint64_t frame) {
        auto* actions = engine::FindObjectOfType<outpost::CharacterMissionController>();
        if (phase == Phase::Start && actions) {
            // One key-down for each key is enough; both count as held until their key-up is queued
            // in the next phase. Together they walk the commander diagonally.
            PushKey(SDL_SCANCODE_W, true);
            PushKey(SDL_SCANCODE_D, true);
            phase = Phase::Walking;
        } else if (phase == Phase::Walking && actions->InMission) {
            // The mission is noted on entering, before the keys are released, so that the progress
            // read later belongs to the zone where the player let go.
            enteredID = actions->CurrentMissionID;
            PushKey(SDL_SCANCODE_W, false);
            PushKey(SDL_SCANCODE_D, false);
            phase = Phase::LetGo;
        } else if (phase == Phase::LetGo && actions->MissionStarted) {
            // Looks the mission up again on each frame by its ID, so no pointer is kept from one
            // frame to the next.
            for (auto* mission : engine::FindObjectsOfType<outpost::MissionController>())
                if (mission->MissionID() == enteredID) worked = mission->MissionCompletion();
            // The mission need not be finished: a completion of 10 is enough to show that letting
            // go began the work.
            if (worked >= 10) phase = Phase::Worked;
        }
        // Escape ends the run after success and after 3000 frames alike. In the second case the
        // phase is not Worked, so the last expectation fails and prints the completion that was
        // reached.
        if (phase == Phase::Worked || frame >= 3000) {  // bounded, should the walk miss every zone
            SDL_Event escape{};
            escape.type = SDL_KEYDOWN;
            escape.key.keysym.sym = SDLK_ESCAPE;
            SDL_PushEvent(&escape);
        }
    };
    ASSERT_EQ(outpost::WindowRunner(options).Run(std::cerr), 0);
    EXPECT_EQ(enteredID, 1) << "the target range lies on the way";
    EXPECT_EQ(phase, Phase::Worked) << "worked " << worked;
}

TEST(Screenshot, LevelOneIsDrawnWithItsProgressBars) {
    TempDir dir;
    const auto file = dir.path / "level1.png";
    auto args = GameArguments(file, dir, "3");
    // A fresh save asks for consent first; this player accepts at once.
    args.insert(args.end(), {"--autowork", "--privacy-popup", "accept"});
    const auto run = RunUnderXvfb(OUTPOST_EXECUTABLE, args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The fill counted below is the bars' colour in bytes: 0.55 × 255 = 140.25 and 0.1 × 255 =
    // 25.5, hence 140 and 26.
    const Picture picture(file);
    ASSERT_EQ(picture.width, 1280);
    ASSERT_EQ(picture.height, 720);
    EXPECT_GT(picture.DistinctColours(), 50u) << "not a blank frame";
    // The bars' fill (1, 0.55, 0.1) shows once --autowork has made progress.
    EXPECT_GT(picture.CountNear({255, 140, 26}, 6), 500);
}

TEST(Screenshot, AFreshSaveShowsThePrivacyPopupAsADialogOverTheGame) {
    TempDir dir;
    const auto file = dir.path / "popup.png";
    // Passes no --privacy-popup, so the question is still open when the picture is taken after
    // half a second.
    const auto run = RunUnderXvfb(OUTPOST_EXECUTABLE, GameArguments(file, dir, "0.5"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Picture picture(file);
    ASSERT_EQ(picture.width, 1280);
    ASSERT_EQ(picture.height, 720);
    // The 680x420 panel in the middle, its accept button near the bottom, white text above.
    EXPECT_TRUE(Near(picture.At(640, 515), {51, 140, 77})) << "the accept button";
    // Centred in 1280 pixels, a panel of 680 begins at (1280 - 680) / 2 = 300, so x 310 is 10
    // pixels inside its left edge.
    EXPECT_TRUE(Near(picture.At(310, 360), {33, 38, 46})) << "the panel";
    // The box lies within the panel, which covers y 150 to 570, so white parts of the game around
    // it are not counted.
    EXPECT_GT(picture.CountNear({255, 255, 255}, 40, 330, 160, 950, 300), 100) << "the title and the text";
    // Counted over the whole picture; 15000 pixels are as many as 300 × 50, so a button that is
    // mostly covered or cut off falls short.
    EXPECT_GT(picture.CountNear({51, 140, 77}, 6), 15000) << "one whole accept button";
}

// A scene whose document is refused: the error is shown in the window instead of a black frame,
// and the run fails.
constexpr const char* kBrokenDocument =
    R"({"objects": [{"name": "Sun", "components": [{"component": "engine::Lihgt"}]}]})";

TEST(Screenshot, OfASceneThatFailsToLoadShowsTheErrorAndFails) {
    TempDir dir;
    const auto assets = dir.path / "assets";
    // The document is well-formed JSON. What gets refused is the component name engine::Lihgt, and
    // the message has to offer the known name closest to it.
    WriteFile(assets / "scenes/Broken.json", kBrokenDocument);
    const auto file = dir.path / "broken.png";
    const auto run = RunUnderXvfb(OUTPOST_EXECUTABLE, {"--screenshot", file.string(), "--seconds", "0.1", "--scene", "Broken",
                                                       "--assets", assets.string(), "--data-dir", (dir.path / "data").string()});
    // These are expectations, not assertions, so the picture is examined even when the exit code
    // or the text is wrong.
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("the scene \"Broken\" could not be loaded"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("(is \"engine::Light\" meant?)"), std::string::npos) << run.err;
    const Picture picture(file);
    ASSERT_EQ(picture.width, 1280) << "the frame is still written, showing why";
    // Row 700 is close to the lower edge, so this also shows that the panel reaches down that far.
    EXPECT_TRUE(Near(picture.At(640, 700), {89, 20, 20})) << "the error panel fills the window";
    EXPECT_GT(picture.CountNear({255, 217, 77}, 40, 0, 0, 1280, 80), 200) << "its title at the top";
    EXPECT_GT(picture.CountNear({255, 255, 255}, 40, 0, 80, 1280, 400), 300) << "the reasons below it";
}

TEST(Window, OfASceneThatFailsToLoadStaysOpenOnTheErrorAndExits1WhenClosed) {
    if (RanUnderXvfb()) return;
    engine::Debug::SetConsoleEnabled(false);
    TempDir dir;
    WriteFile(dir.path / "assets/scenes/Broken.json", kBrokenDocument);
    auto options = SmallWindow(dir.path);
    options.assetsDir = dir.path / "assets";
    options.firstScene = "Broken";
    bool shown = false;
    // Unlike a screenshot, a window has no end of its own here. The callback lets 30 frames pass
    // and then closes it as a user would, with SDL_QUIT.
    options.afterFrame = [&](std::uint64_t frame) {
        if (frame == 30) {
            // Looked up inside the callback, while the runner's scene is still there; after Run it
            // would be too late to ask.
            shown = engine::GameObject::Find("Load failure") != nullptr;
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    };
    // Closing the window is an ordinary end, yet the failed load must still show in the exit code.
    EXPECT_EQ(outpost::WindowRunner(options).Run(std::cerr), 1);
    EXPECT_TRUE(shown) << "the window showed the error until it was closed";
}

TEST(Screenshot, OfASceneThatDoesNotExistIsRefused) {
    TempDir dir;
    auto args = GameArguments(dir.path / "never.png", dir, "1");
    args.insert(args.end(), {"--scene", "Nowhere"});
    // Inserted in front, so the command reads env, its options, the game, then the game's
    // arguments. With DISPLAY unset, the scene's name has to be refused without the help of an X
    // server.
    args.insert(args.begin(), {"-u", "DISPLAY", kNoLeakReport, OUTPOST_EXECUTABLE});
    const auto run = outpost::testing::RunProcess("/usr/bin/env", args);
    // 2 stands for a command line that is refused, unlike the 1 for the broken scene, which was
    // found but could not be loaded.
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find("no scene \"Nowhere\""), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.path / "never.png"));
}

TEST(Screenshot, IsRefusedWithHeadless) {
    TempDir dir;
    auto args = GameArguments(dir.path / "never.png", dir, "1");
    args.push_back("--headless");
    // Started directly, without Xvfb: the two flags contradict each other, and that has to be
    // noticed from the command line alone, before a picture is written.
    const auto run = outpost::testing::RunProcess(OUTPOST_EXECUTABLE, args);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.path / "never.png"));
}

TEST(Window, WithoutADisplayPlayingIsRefusedRatherThanRunUnseen) {
    TempDir dir;
    // Bounded: a game that ran unseen would never end by itself.
    const auto run = outpost::testing::RunProcess(
        "/usr/bin/env", {"-u", "DISPLAY", "-u", "XDG_RUNTIME_DIR", "-u", "WAYLAND_DISPLAY", kNoLeakReport, "timeout", "60",
                         OUTPOST_EXECUTABLE, "--data-dir", (dir.path / "data").string(), "--assets",
                         OUTPOST_SOURCE_DIR "/assets"});
    // The 1 has to come from the game. If it ran on unseen, timeout would stop it after 60 s and
    // exit with 124, so the two outcomes cannot be confused.
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
    // With XDG_RUNTIME_DIR unset, a library may complain about that variable; such a line would
    // hide the real reason from the user.
    EXPECT_EQ(run.err.find("XDG_RUNTIME_DIR"), std::string::npos) << "one line that says what is wrong: " << run.err;
}

TEST(Screenshot, WithoutADisplayTheFrameIsDrawnOffscreen) {
    TempDir dir;
    const auto file = dir.path / "offscreen.png";
    auto args = GameArguments(file, dir, "0.5");
    // Clears the same three variables as the test before, so neither an X server nor a Wayland one
    // can be found. A screenshot needs no visible window, so here the run has to succeed.
    args.insert(args.begin(), {"-u", "DISPLAY", "-u", "XDG_RUNTIME_DIR", "-u", "WAYLAND_DISPLAY", kNoLeakReport,
                               OUTPOST_EXECUTABLE});
    const auto run = outpost::testing::RunProcess("/usr/bin/env", args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_GT(Picture(file).DistinctColours(), 50u);
    // The whole error output is compared, so even a harmless warning about the absent display
    // fails the test.
    EXPECT_EQ(run.err, "") << "nothing went wrong, so nothing is said";
}

// Seen from straight above on black, lit by white ambient light only so colours come out exact:
// a mission zone on the left, the commander on the right, and a reward pickup that pops up on
// the zone and flies to the commander, halfway there when the frame is taken.
constexpr const char* kPickupFlightDocument = R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 12, 0], "rotation": [90, 0, 0],
   "components": [{"component": "engine::Camera", "backgroundColor": [0, 0, 0, 1]}]},
  {"name": "Sun", "components": [{"component": "engine::Light", "intensity": 0},
                                 {"component": "engine::RenderSettings", "ambientLight": [1, 1, 1, 1]}]},
  {"name": "Zone", "position": [-4, 0, 0], "scale": [4, 0.02, 4],
   "components": [{"component": "engine::MeshRenderer", "primitive": "Cylinder", "sharedMaterial": "Building zone"}]},
  {"name": "Commander", "id": "commander", "tag": "Player", "position": [4, 0.5, 0],
   "components": [{"component": "engine::MeshRenderer", "primitive": "Capsule", "sharedMaterial": "Commander"}]},
  {"template": "RewardPickup", "name": "Pickup", "position": [-4, 0, 0],
   "overrides": {"": {"components": {"outpost::LerpObjectToTarget": {"Target": "commander"}}}}}
]})";

// The pickup comes from the shipped template. The scene overrides its Target with the id of the
// capsule on the right, which is how the flight gets its destination.
TEST(Screenshot, ARewardPickupIsSeenBetweenTheZoneAndTheCommanderItFliesTo) {
    TempDir dir;
    const auto assets = dir.path / "assets";
    WriteFile(assets / "scenes/Flight.json", kPickupFlightDocument);
    // WriteFile has just created the assets folder that holds these links. Linking keeps the test
    // on the shipped template and colours while the scene stays its own.
    for (const char* shipped : {"templates", "materials"})
        std::filesystem::create_directory_symlink(std::filesystem::path(OUTPOST_SOURCE_DIR) / "assets" / shipped,
                                                  assets / shipped);
    const auto file = dir.path / "flight.png";
    // The 0.62 s are tied to the template's timing: the pickup must have popped up and left the
    // zone but not yet arrived. A change to its delay or flight time calls for a new value here.
    const auto run = RunUnderXvfb(OUTPOST_EXECUTABLE, {"--screenshot", file.string(), "--seconds", "0.62", "--scene",
                                                       "Flight", "--assets", assets.string(), "--data-dir",
                                                       (dir.path / "data").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Picture picture(file);
    ASSERT_EQ(picture.width, 1280);
    // The zone is translucent and drawn with both its faces: 64 % of its colour over black.
    const Rgb gold{255, 204, 38}, zone{57, 122, 163}, commander{217, 51, 51};
    // x = -4 and 4 in the world fall about 208 pixels either side of the middle.
    EXPECT_GT(picture.CountNear(zone, 12, 380, 300, 480, 420), 2000) << "the zone on the left";
    // 208 pixels for 4 units put the centres at 640 - 208 = 432 and 640 + 208 = 848, inside the
    // boxes from 380 to 480 and from 800 to 900.
    EXPECT_GT(picture.CountNear(commander, 12, 800, 300, 900, 420), 300) << "the commander on the right";
    EXPECT_GT(picture.CountNear(gold, 12, 500, 250, 780, 470), 150) << "the pickup on its way";
    // With the next check this leaves x 500 to 780 as the one strip where gold may appear, so a
    // pickup drawn at either end fails even if another is in flight.
    EXPECT_EQ(picture.CountNear(gold, 12, 0, 0, 500, 720), 0) << "it has left the zone";
    EXPECT_EQ(picture.CountNear(gold, 12, 780, 0, 1280, 720), 0) << "and not yet reached the commander";
}

}  // namespace
