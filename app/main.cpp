/*
 * Reads the command line and starts the asset check, the headless run or the window run, whose
 * result becomes the exit code. The default folders are worked out before parsing, so that the
 * help can show them and an option can replace them. Shared values land in the headless options
 * first; a window run copies them over, with its own default for the seconds.
 */
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/AssetCheck.h"
#include "app/ExitCode.h"
#include "app/HeadlessRunner.h"
#include "app/WindowRunner.h"
#include "engine/Debug.h"

namespace {

// One simulated year: more is a typing slip, not a run anyone waits for.
constexpr double kMaxSeconds = 365.0 * 24 * 60 * 60;

constexpr const char* kExitCodes =
    "Exit codes:\n"
    "  0  the run ended and everything was saved\n"
    "  1  no level could be loaded, or the saved game could not be opened or written\n"
    "  2  the command line is wrong, or the data directory cannot be used\n"
    "  3  another Outpost is using the data directory";

// A variable that is unset or empty falls through to the next choice; the last one is a folder
// relative to the working directory.
std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "outpost";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local/share/outpost";
    return "outpost-data";
}

std::filesystem::path DefaultAssetsDir(const char* argv0) {
    // Next to the source tree in a build folder, or beside the executable when installed.
    std::filesystem::path fromBuild = OUTPOST_SOURCE_DIR "/assets";
    if (std::filesystem::exists(fromBuild)) return fromBuild;
    // A program name without a slash has an empty parent, which leaves the relative path "assets".
    return std::filesystem::path(argv0).parent_path() / "assets";
}

// Finite, from 0 to the maximum; nan and inf would run forever.
CLI::Validator SecondsOfGameTime() {
    // CLI11 takes an empty string as valid and anything else as the error text to show.
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // from_chars leaves the value alone when it fails. It also accepts a number followed
            // by other text, so "60s" is caught only by comparing `stop` with `end`.
            double value = -1;
            const char* end = text.data() + text.size();
            const auto [stop, error] = std::from_chars(text.data(), end, value);
            if (error == std::errc() && stop == end && std::isfinite(value) && value >= 0 && value <= kMaxSeconds) return {};
            return "expected a number of seconds from 0 to " + std::to_string(static_cast<long>(kMaxSeconds)) +
                   " (one year), not \"" + text + "\"";
        },
        "SECONDS");
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Outpost: a squad action game"};
    bool headless = false;
    bool verbose = false;
    bool checkAssets = false;
    outpost::HeadlessRunner::Options options;
    // Parsed as strings and turned into paths once parsing is over.
    std::string dataDir = DefaultDataDir().string();
    std::string assetsDir = DefaultAssetsDir(argv[0]).string();
    cli.add_flag("--headless", headless, "Run without a window on the manual clock");
    cli.add_option("--seconds", options.seconds, "Seconds of game time to run, from 0 to 31536000 (one year)")
        ->check(SecondsOfGameTime())
        ->capture_default_str();
    cli.add_option("--data-dir", dataDir, "Folder of the saved game; one Outpost at a time may use it")
        ->capture_default_str();
    cli.add_option("--assets", assetsDir, "Folder of the game's assets (scenes/, templates/, config/)")
        ->check(CLI::ExistingDirectory)
        ->capture_default_str();
    cli.add_option("--seed", options.seed, "Seed of the random source (0 to 4294967295): a seed replays the same game")
        ->capture_default_str();
    cli.add_flag("--autowork", options.autowork, "Work every open mission (stands in for the player)");
    cli.add_flag("--verbose", verbose, "Print the engine log");
    cli.add_flag("--check-assets", checkAssets, "Load every scene and template document, print each error and exit");
    std::string screenshot;
    cli.add_option("--screenshot", screenshot,
                   "Run --seconds of game time (default 1) in the window, write the frame as PNG and quit; works "
                   "without a display")
        ->excludes("--headless");
    std::string scene;
    cli.add_option("--scene", scene, "Start the window in this scene instead of the loader (for developers)")
        ->excludes("--headless");
    bool overlay = false;
    cli.add_flag("--overlay", overlay, "Start the window with the developer overlay (F1) shown")->excludes("--headless");
    cli.footer(kExitCodes);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 throws for --help as well, with exit code 0. Its other codes are folded into
        // kExitUsage, so that they cannot be mistaken for the codes listed in the footer.
        const int shown = cli.exit(e);  // prints help, or the error and a hint
        return shown == 0 ? outpost::kExitOk : outpost::kExitUsage;
    }

    // Set before the asset check, so that --verbose applies to it too.
    engine::Debug::SetConsoleEnabled(verbose);
    if (checkAssets) return outpost::AssetCheck::Run(assetsDir, std::cout);
    options.dataDir = dataDir;
    options.assetsDir = assetsDir;
    if (headless) return outpost::HeadlessRunner(options).Run(std::cout, std::cerr);
    outpost::WindowRunner::Options window;
    // options.seconds holds the headless default of 60 even when the option is absent, so only the
    // count tells whether it was given. Without it a window runs until the player quits (0) and a
    // screenshot takes 1 s of game time.
    const bool secondsGiven = cli.count("--seconds") > 0;
    window.seconds = secondsGiven ? options.seconds : (screenshot.empty() ? 0 : 1);
    window.screenshot = screenshot;
    window.dataDir = options.dataDir;
    window.assetsDir = options.assetsDir;
    window.autowork = options.autowork;
    window.showOverlay = overlay;
    // Without --scene the window options keep their own first scene.
    if (!scene.empty()) window.firstScene = scene;
    window.seed = options.seed;
    return outpost::WindowRunner(window).Run(std::cerr);
}
