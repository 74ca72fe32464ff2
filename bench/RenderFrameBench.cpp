// CPU cost of a frame's drawing work: turning 10,000 mesh renderers in 20 materials into
// instanced batches (and the whole frame through OpenGL when a context can be made; Mesa's
// software renderer needs no display), and laying out and batching 500 UI elements with text.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchEngine.h"
#include "engine/GameObject.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/RenderLists.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "render/MeshBatcher.h"
#include "render/MeshPass.h"
#include "render/TextCache.h"
#include "render/TextureCache.h"
#include "render/UiBatcher.h"

namespace {

// With three shapes and 20 materials, i % 3 and i % 20 pair up in all 60 ways, so each pair is
// shared by 166 or 167 renderers.
constexpr int kRenderers = 10000;
constexpr int kMaterials = 20;

struct MeshScene {
    // Declared first so that the engine exists before the constructor body creates any object.
    BenchEngine bench{"render"};
    // Owns the materials; the renderers are handed raw pointers to them, so they must stay alive
    // while the scene is drawn.
    std::vector<std::unique_ptr<engine::Material>> materials;
    engine::Camera* camera = nullptr;

    MeshScene() {
        for (int m = 0; m < kMaterials; ++m) {
            materials.push_back(std::make_unique<engine::Material>("m" + std::to_string(m)));
            // Gives each material its own colour, from (0, 0.5, 1) for m = 0 to (0.95, 0.5, 0.05)
            // for m = 19.
            materials.back()->SetColor({m / 20.0f, 0.5f, 1 - m / 20.0f, 1});
        }
        auto& eye = engine::GameObject::Create("Camera");
        // The position is set before LookAt, because the direction to face depends on where the
        // camera stands.
        eye.transform().SetPosition({0, 40, -60});
        eye.transform().LookAt({});
        camera = &eye.AddComponent<engine::Camera>();
        const engine::PrimitiveType shapes[] = {engine::PrimitiveType::Cube, engine::PrimitiveType::Sphere,
                                                engine::PrimitiveType::Capsule};
        for (int i = 0; i < kRenderers; ++i) {
            auto& object = engine::GameObject::Create("r");
            // A grid of 100 by 100, one unit apart. The integer division picks the row: i = 250
            // lands at x = 0, z = -48, and the last object at x = 49, z = 49.
            object.transform().SetPosition({static_cast<float>(i % 100) - 50, 0, static_cast<float>(i / 100) - 50});
            auto& renderer = object.AddComponent<engine::MeshRenderer>();
            renderer.primitive = shapes[i % 3];
            renderer.SetSharedMaterial(materials[static_cast<std::size_t>(i % kMaterials)].get());
        }
        // One frame runs here so that first-frame work stays out of the timed loops.
        bench.engine->Tick(1.0 / 60);
    }
    // Returns the engine's own list by reference, so the result must not be used after the scene
    // is gone.
    const std::vector<engine::MeshRenderer*>& renderers() const {
        return engine::RenderLists::Of(*bench.engine).meshRenderers;
    }
};

void BM_MeshFramePrepare(benchmark::State& state) {
    MeshScene scene;
    render::MeshBatcher batcher;
    // No Tick runs inside the loop, so every Prepare gets the same renderers and camera. Reading
    // the batch count through DoNotOptimize keeps the compiler from dropping the work.
    for (auto _ : state) benchmark::DoNotOptimize(batcher.Prepare(scene.renderers(), *scene.camera).batches.size());
    // One more Prepare, after timing has ended, supplies the count to report.
    state.counters["batches"] = static_cast<double>(batcher.Prepare(scene.renderers(), *scene.camera).batches.size());
}
BENCHMARK(BM_MeshFramePrepare)->Unit(benchmark::kMillisecond);

// A GL 3.3 core context on a hidden window; offscreen when there is no display.
struct GlContext {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Any failure leaves context null instead of throwing, and the caller has to check it before
    // making GL calls.
    GlContext() {
        // SDL chooses its video driver during SDL_Init, so the hint must come before it.
        if (!std::getenv("DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        // The version and profile must be set before the window is created, because SDL uses them
        // when it sets up the window and its context.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window = SDL_CreateWindow("bench", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) context = SDL_GL_CreateContext(window);
    }
    ~GlContext() {
        // Teardown runs in reverse order of creation: the context, then its window, then SDL. The
        // null checks cover a constructor that stopped part way.
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

// The whole frame through OpenGL, drawing included. Under Mesa's software renderer the drawing
// runs on this machine's CPU, so this is a software-rendering figure, not the cost of submission.
void BM_MeshFrameDrawnWithGl(benchmark::State& state) {
    // Declared before the pass and the texture cache, so it is destroyed after them and the
    // context still exists while they clean up.
    GlContext gl;
    if (!gl.context) {
        state.SkipWithError("no OpenGL 3.3 core context");
        // SkipWithError only marks the run as failed; the return is what keeps the code below from
        // running without a context.
        return;
    }
    MeshScene scene;
    render::MeshBatcher batcher;
    render::MeshPass pass;
    render::TextureCache textures;
    // Applies the camera transform first and the projection second. It is computed once because
    // the camera does not move during the run.
    const engine::Matrix4x4 viewProjection = scene.camera->projectionMatrix() * scene.camera->worldToCameraMatrix();
    int calls = 0;
    for (auto _ : state) {
        calls = pass.Draw(batcher.Prepare(scene.renderers(), *scene.camera), viewProjection, {}, textures);
        // Waits until GL has finished drawing; without it an iteration could end with the work
        // merely queued. Wall time is used below because drawing done on other threads is missing
        // from this thread's CPU time.
        glFinish();
    }
    state.counters["draw_calls"] = calls;
}
BENCHMARK(BM_MeshFrameDrawnWithGl)->Unit(benchmark::kMillisecond)->UseRealTime();

struct UiScene {
    BenchEngine bench{"ui"};
    // In creation order, so texts[p * 5 + i] is the label of icon i in panel p. The game objects
    // own the components; these pointers are for changing the labels later.
    std::vector<engine::Text*> texts;

    // 50 panels of 5 labelled icons: 250 images and 250 texts, 500 elements.
    UiScene() {
        auto& root = engine::GameObject::Create("Canvas");
        root.AddComponent<engine::RectTransform>();
        auto& canvas = root.AddComponent<engine::Canvas>();
        canvas.scaleMode = engine::Canvas::ScaleMode::ScaleWithScreenSize;
        for (int p = 0; p < 50; ++p) {
            auto& panel = engine::GameObject::Create("Panel", &root);
            auto& panelRect = panel.AddComponent<engine::RectTransform>();
            // Panels fill a grid of 10 columns and 5 rows given as fractions of the canvas. Panel
            // 23 is column 3, row 2, and spans 0.3 to 0.4 across and 0.4 to 0.6 up.
            panelRect.anchorMin = {static_cast<float>(p % 10) / 10, static_cast<float>(p / 10) / 5};
            panelRect.anchorMax = {static_cast<float>(p % 10 + 1) / 10, static_cast<float>(p / 10 + 1) / 5};
            panelRect.sizeDelta = {-4, -4};
            for (int i = 0; i < 5; ++i) {
                auto& icon = engine::GameObject::Create("Icon", &panel);
                auto& rect = icon.AddComponent<engine::RectTransform>();
                // Each icon takes the full width and one fifth of its panel's height; i = 4 spans
                // 0.8 to 1.
                rect.anchorMin = {0, static_cast<float>(i) / 5};
                rect.anchorMax = {1, static_cast<float>(i + 1) / 5};
                rect.sizeDelta = {};
                icon.AddComponent<engine::Image>().color = {0.2f, 0.2f, 0.2f, 0.8f};
                auto& label = engine::GameObject::Create("Label", &icon);
                label.AddComponent<engine::RectTransform>().Stretch();
                auto& text = label.AddComponent<engine::Text>();
                text.text = "Item " + std::to_string(p * 5 + i);
                text.fontSize = 12;
                texts.push_back(&text);
            }
        }
        bench.engine->Tick(1.0 / 60);
    }
};

// Times layout and batching with the given number of labels rewritten before each frame; 0 leaves
// every text as it was.
void RunUiFrames(benchmark::State& state, int changedPerFrame) {
    UiScene scene;
    engine::CanvasLayout layout;
    render::TextCache textCache;
    render::UiBatcher batcher(textCache);
    batcher.Prepare(layout.Run({1280, 720}));  // every text laid out once
    // Read after the warm-up pass, so those first layouts are left out of the per-frame figure.
    const std::size_t before = textCache.layouts();
    std::size_t frame = 0, elements = 0;
    for (auto _ : state) {
        // Walks through the labels in turn and wraps round. With one change per frame, frame 0 and
        // frame 250 both rewrite label 0, but the frame number makes the string new each time.
        for (int i = 0; i < changedPerFrame; ++i)
            scene.texts[(frame * static_cast<std::size_t>(changedPerFrame) + static_cast<std::size_t>(i)) % scene.texts.size()]
                ->text = "Changed " + std::to_string(frame);
        const auto& canvases = layout.Run({1280, 720});
        // front() needs at least one canvas, which UiScene creates.
        elements = canvases.front().elements.size();
        benchmark::DoNotOptimize(batcher.Prepare(canvases).vertices.size());
        // Comes after Prepare, once the batcher has finished with this frame's texts.
        textCache.EndFrame();
        ++frame;
    }
    state.counters["elements"] = static_cast<double>(elements);
    // Layouts since the warm-up divided by frames: 1000 layouts over 1000 frames report 1. The
    // fallback to 1 avoids dividing by zero when no frame ran.
    state.counters["text_layouts_per_frame"] =
        static_cast<double>(textCache.layouts() - before) / static_cast<double>(frame ? frame : 1);
}

void BM_UiFrameSteady(benchmark::State& state) { RunUiFrames(state, 0); }
void BM_UiFrameOneTextChanges(benchmark::State& state) { RunUiFrames(state, 1); }
BENCHMARK(BM_UiFrameSteady)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiFrameOneTextChanges)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
