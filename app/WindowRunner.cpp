#include "app/WindowRunner.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <ostream>

#include "app/AutoWorker.h"
#include "app/DeveloperOverlay.h"
#include "app/FrameworkStartup.h"
#include "app/InputMapper.h"
#include "app/PngWriter.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/HeadlessClock.h"
#include "engine/Preferences.h"
#include "engine/rendering/Screen.h"
#include "game/state/DesignEvents.h"
#include "levels/GameScenes.h"
#include "platform/analytics/DesignEventSdk.h"
#include "render/Renderer.h"

namespace outpost {
namespace {

constexpr double kScreenshotFrameSeconds = 1.0 / 60.0;

struct SdlVideo {
    bool ok = false;
    explicit SdlVideo(bool offscreenFallback) {
        ok = SDL_Init(SDL_INIT_VIDEO) == 0;
        // Without a display a screenshot can still be drawn on an offscreen surface.
        if (!ok && offscreenFallback) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
            ok = SDL_Init(SDL_INIT_VIDEO) == 0;
        }
    }
    ~SdlVideo() {
        if (ok) SDL_Quit();
    }
};

struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ~Window() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
    }
};

bool OpenWindow(Window& w, int width, int height, bool vsync, std::ostream& err) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    w.window = SDL_CreateWindow("Outpost", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w.window) {
        err << "outpost: cannot open the window: " << SDL_GetError() << '\n';
        return false;
    }
    w.context = SDL_GL_CreateContext(w.window);
    if (!w.context) {
        err << "outpost: no OpenGL 3.3 core context: " << SDL_GetError() << '\n';
        return false;
    }
    SDL_GL_MakeCurrent(w.window, w.context);
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    engine::Debug::Log(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                       reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

// The drawable may be larger than the window on a high-DPI screen; the engine sees pixels.
float UpdateScreen(SDL_Window* window) {
    int w = 0, h = 0, points = 0, ignored = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    SDL_GetWindowSize(window, &points, &ignored);
    engine::Screen::SetSize(w, h);
    const float scale = points > 0 ? static_cast<float>(w) / static_cast<float>(points) : 1.0f;
    engine::Screen::SetDpiScale(scale);
    return scale;
}

// A run with --seconds is a measurement: say how fast it went and how much memory it took.
void ReportTimedRun(std::uint64_t frames, double seconds, std::ostream& out) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    out << "outpost: " << frames << " frames in " << seconds << " s (" << static_cast<double>(frames) / seconds
        << " frames per second), peak memory " << usage.ru_maxrss / 1024 << " MiB\n";
}

}  // namespace

int WindowRunner::Run(std::ostream& err) {
    const bool screenshot = !options_.screenshot.empty();
    SdlVideo video(screenshot);
    if (!video.ok) {
        err << "outpost: no display (" << SDL_GetError() << "); use --headless, or xvfb-run for --screenshot\n";
        return 1;
    }
    Window window;
    if (!OpenWindow(window, options_.width, options_.height, !screenshot, err)) return 1;

    std::filesystem::create_directories(options_.dataDir);
    platform::DesignEventSdk::Reset();
    DesignEvents::Connect({&platform::DesignEventSdk::Initialize, &platform::DesignEventSdk::NewDesignEvent});
    engine::Application::Configure({options_.assetsDir, options_.dataDir, options_.dataDir / "cache"}, false);
    engine::EngineOptions engineOptions;
    if (screenshot) engineOptions.clock = std::make_unique<engine::HeadlessClock>();
    engineOptions.seed = options_.seed;
    engine::Engine engine(std::move(engineOptions));
    if (!engine.preferences()) return 1;

    FrameworkStartup::OnApplicationLoad();
    if (options_.registerScenes) options_.registerScenes(engine.scenes());
    else GameScenes::Register(engine.scenes());
    if (options_.autowork) {
        auto& bot = engine::GameObject::Create("AutoWorker");
        bot.AddComponent<AutoWorker>();
        engine::DontDestroyOnLoad(bot);
    }
    engine.scenes().LoadScene(options_.firstScene);

    int exitCode = 0;
    {
        render::Renderer renderer;
        DeveloperOverlay overlay(window.window, window.context);
        overlay.SetVisible(options_.showOverlay);
        InputMapper input;
        float dpiScale = UpdateScreen(window.window);
        const auto frames = static_cast<std::uint64_t>(std::llround(options_.seconds / kScreenshotFrameSeconds));
        const auto started = std::chrono::steady_clock::now();
        auto last = started;
        bool running = true, minimized = false;
        for (std::uint64_t frame = 0; running; ++frame) {
            SDL_Event event;
            // A minimised game waits for the window to come back instead of spinning.
            while (running && (minimized ? SDL_WaitEvent(&event) : SDL_PollEvent(&event))) {
                if (event.type == SDL_QUIT) running = false;
                if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) running = false;
                if (event.type == SDL_WINDOWEVENT) {
                    const auto what = event.window.event;
                    if (what == SDL_WINDOWEVENT_MINIMIZED && !minimized) engine.SetApplicationPaused(minimized = true);
                    if ((what == SDL_WINDOWEVENT_RESTORED || what == SDL_WINDOWEVENT_SHOWN) && minimized)
                        engine.SetApplicationPaused(minimized = false);
                    if (what == SDL_WINDOWEVENT_SIZE_CHANGED) dpiScale = UpdateScreen(window.window);
                }
                if (overlay.Handle(event)) continue;
                input.Handle(event,
                             {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())},
                             dpiScale);
            }
            if (!running) break;
            input.Apply(engine.input());
            if (screenshot) {
                engine.Tick(kScreenshotFrameSeconds);
                if (frame + 1 < frames) continue;  // only the last frame is drawn
            } else {
                engine.Tick();
            }
            const render::FrameStats stats = renderer.Render(engine::Screen::width(), engine::Screen::height());
            if (screenshot) {
                overlay.RecordFrame(kScreenshotFrameSeconds, stats.drawCalls);
                overlay.Draw(engine);
                std::string error;
                const int w = engine::Screen::width(), h = engine::Screen::height();
                if (!PngWriter::Write(options_.screenshot, w, h, renderer.ReadPixels(w, h), &error)) {
                    err << "outpost: cannot write " << options_.screenshot.string() << ": " << error << '\n';
                    exitCode = 1;
                }
                break;
            }
            const auto now = std::chrono::steady_clock::now();
            overlay.RecordFrame(std::chrono::duration<double>(now - last).count(), stats.drawCalls);
            last = now;
            overlay.Draw(engine);
            SDL_GL_SwapWindow(window.window);
            if (options_.seconds > 0 && std::chrono::duration<double>(now - started).count() >= options_.seconds) {
                running = false;
                ReportTimedRun(frame + 1, std::chrono::duration<double>(now - started).count(), err);
            }
        }
    }
    FrameworkStartup::OnApplicationQuit();
    engine::Preferences::Save();
    engine.Tick(kScreenshotFrameSeconds);  // lets the framework's objects go
    return exitCode;
}

}  // namespace outpost
