#include "app/WindowRunner.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <memory>
#include <ostream>
#include <string_view>

#include "app/DeveloperOverlay.h"
#include "app/ExitCode.h"
#include "app/GameSession.h"
#include "app/InputMapper.h"
#include "app/LoadFailureScreen.h"
#include "app/PngWriter.h"
#include "app/WindowEvents.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/rendering/Screen.h"
#include "platform/plugins/PolicyPopupPresenter.h"
#include "platform/plugins/WindowPopupPresenter.h"
#include "render/Renderer.h"

namespace outpost {
namespace {

constexpr double kFixedFrameSeconds = GameSession::kFrameSeconds;

// Without a runtime folder no Wayland compositor can be reached, and SDL's try says so on
// standard error on every run; leave Wayland out then, unless a driver was chosen.
void SkipUnreachableWayland() {
    if (const char* chosen = std::getenv("SDL_VIDEODRIVER"); chosen && *chosen) return;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* socket = std::getenv("WAYLAND_DISPLAY");
    if ((runtime && *runtime) || (socket && *socket == '/')) return;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
}

struct SdlVideo {
    bool ok = false;
    explicit SdlVideo(bool offscreenFallback) {
        SkipUnreachableWayland();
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

// Owns the window and its GL context. Either stays null when OpenWindow fails partway, and the
// destructor skips what was not made.
struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ~Window() {
        // The context goes before the window it was made for.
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
        err << "outpost: error: cannot open the window: " << SDL_GetError() << '\n';
        return false;
    }
    w.context = SDL_GL_CreateContext(w.window);
    if (!w.context) {
        err << "outpost: error: no OpenGL 3.3 core context: " << SDL_GetError() << '\n';
        return false;
    }
    SDL_GL_MakeCurrent(w.window, w.context);
    // Some drivers cannot wait for the refresh; the game still runs, only as fast as it draws.
    const bool intervalSet = SDL_GL_SetSwapInterval(vsync ? 1 : 0) == 0;
    const std::string sync = std::string(vsync ? "on" : "off") +
                             (intervalSet ? "" : std::string(" (the driver cannot set it: ") + SDL_GetError() + ")");
    engine::Debug::Log(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                       reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", vertical sync " + sync);
    return true;
}

// SDL falls back to drawing nowhere when there is no display: fine for a screenshot or a timed
// run, but a game nobody can see could not be quit either.
bool ShowsNothing() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy");
}

// The drawable may be larger than the window on a high-DPI screen; the engine sees pixels.
float UpdateScreen(SDL_Window* window) {
    int w = 0, h = 0, points = 0, ignored = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    SDL_GetWindowSize(window, &points, &ignored);
    engine::Screen::SetSize(w, h);
    // A window 1280 points wide with a 2560-pixel drawable gives 2; a width of 0 gives 1 instead
    // of a division by zero.
    const float scale = points > 0 ? static_cast<float>(w) / static_cast<float>(points) : 1.0f;
    engine::Screen::SetDpiScale(scale);
    return scale;
}

// A run with --seconds is a measurement: say how fast it went and how much memory it took.
void ReportTimedRun(std::uint64_t frames, double seconds, std::ostream& out) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in KiB, hence the division by 1024. `seconds` is above 0 here,
    // because Loop reports only after a positive time limit has passed.
    out << "outpost: " << frames << " frames in " << seconds << " s (" << static_cast<double>(frames) / seconds
        << " frames per second), peak memory " << usage.ru_maxrss / 1024 << " MiB\n";
}

}  // namespace

int WindowRunner::Run(std::ostream& err) {
    const bool screenshot = !options_.screenshot.empty();
    GameSession::Options session;
    session.dataDir = options_.dataDir;
    session.assetsDir = options_.assetsDir;
    session.seed = options_.seed;
    // A screenshot is of game time, frame by frame, whatever the machine's speed.
    session.frameClock = screenshot;
    session.autowork = options_.autowork;
    session.privacyPopup = PrivacyPopupPresenter();
    session.registerScenes = options_.registerScenes;
    session.firstScene = options_.firstScene;
    GameSession game(std::move(session), err);
    // The folder first: a game refused its save should not open a window either.
    if (auto refused = game.Claim()) return *refused;
    SdlVideo video(screenshot);
    if (!video.ok || (!screenshot && options_.seconds <= 0 && ShowsNothing())) {
        err << "outpost: error: no display to open the window on" << (video.ok ? "" : std::string(" (") + SDL_GetError() + ")")
            << "; play with --headless, or take a --screenshot\n";
        return kExitFailed;
    }
    Window window;
    if (!OpenWindow(window, options_.width, options_.height, options_.vsync && !screenshot, err)) return kExitFailed;
    if (auto refused = game.Start()) return *refused;
    return game.End(Loop(game, window.window, window.context, err));
}

std::unique_ptr<platform::IPrivacyPopupPresenter> WindowRunner::PrivacyPopupPresenter() const {
    if (options_.privacyPopup) return std::make_unique<platform::PolicyPopupPresenter>(*options_.privacyPopup);
    return std::make_unique<platform::WindowPopupPresenter>();
}

bool WindowRunner::CheckSceneArrived(GameSession& game) {
    if (game.SceneArrived()) return true;
    LoadFailureScreen::Show(game.ReportMissingScene());
    return false;
}

int WindowRunner::Loop(GameSession& game, SDL_Window* window, void* glContext, std::ostream& err) {
    engine::Engine& engine = game.engine();
    render::Renderer renderer;
    DeveloperOverlay overlay(window, glContext);
    overlay.SetVisible(options_.showOverlay);
    InputMapper input;
    float dpiScale = UpdateScreen(window);
    const bool screenshot = !options_.screenshot.empty();
    // A screenshot waits for the scene to come, so one that did not is not taken as a good frame.
    const auto screenshotFrames = std::max(static_cast<std::uint64_t>(std::llround(options_.seconds / kFixedFrameSeconds)),
                                           GameSession::kSceneLoadFrames);
    // The window stays open on the failure screen until closed, and the run is a failure.
    int outcome = kExitOk;
    const auto started = std::chrono::steady_clock::now();
    auto last = started;
    bool minimized = false, resumed = false;
    for (std::uint64_t frame = 0;; ++frame) {
        SDL_Event event;
        // A minimised game waits for the window to come back instead of spinning.
        while (minimized ? SDL_WaitEvent(&event) : SDL_PollEvent(&event)) {
            switch (WindowEvents::Classify(event, minimized)) {
                case WindowEvents::Action::Quit: return outcome;
                case WindowEvents::Action::Pause: engine.SetApplicationPaused(minimized = true); break;
                case WindowEvents::Action::Resume:
                    engine.SetApplicationPaused(minimized = false);
                    resumed = true;
                    break;
                case WindowEvents::Action::Resize: dpiScale = UpdateScreen(window); break;
                case WindowEvents::Action::None: break;
            }
            if (overlay.Handle(event)) continue;
            input.Handle(event, {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())},
                         dpiScale);
        }
        input.Apply(engine.input());
        if (screenshot || resumed) {
            engine.Tick(kFixedFrameSeconds);  // a screenshot is of game time; time spent minimised is none
            resumed = false;
        } else {
            engine.Tick();
        }
        if (frame + 1 == GameSession::kSceneLoadFrames && !CheckSceneArrived(game)) outcome = kExitFailed;
        if (screenshot && frame + 1 < screenshotFrames) {  // only the last frame is drawn
            if (options_.afterFrame) options_.afterFrame(frame);
            continue;
        }
        const render::FrameStats stats = renderer.Render(engine::Screen::width(), engine::Screen::height());
        const auto now = std::chrono::steady_clock::now();
        overlay.RecordFrame(screenshot ? kFixedFrameSeconds : std::chrono::duration<double>(now - last).count(),
                            stats.drawCalls);
        last = now;
        overlay.Draw(engine);
        if (screenshot) {
            const int written = WriteScreenshot(renderer, err);
            return written == kExitOk ? outcome : written;
        }
        SDL_GL_SwapWindow(window);
        if (options_.afterFrame) options_.afterFrame(frame);
        const double elapsed = std::chrono::duration<double>(now - started).count();
        if (options_.seconds > 0 && elapsed >= options_.seconds) {
            ReportTimedRun(frame + 1, elapsed, err);
            return outcome;
        }
    }
}

int WindowRunner::WriteScreenshot(render::Renderer& renderer, std::ostream& err) const {
    // No event is handled between the render and this call, so the size is still the one the frame
    // was drawn at.
    const int w = engine::Screen::width(), h = engine::Screen::height();
    std::string error;
    if (PngWriter::Write(options_.screenshot, w, h, renderer.ReadPixels(w, h), &error)) return kExitOk;
    err << "outpost: error: cannot write the screenshot '" << options_.screenshot.string() << "': " << error << '\n';
    return kExitFailed;
}

}  // namespace outpost
