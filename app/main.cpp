#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/HeadlessRunner.h"
#include "app/WindowRunner.h"
#include "engine/Debug.h"

namespace {

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "outpost";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local/share/outpost";
    return "outpost-data";
}

std::filesystem::path DefaultAssetsDir(const char* argv0) {
    // Next to the source tree in a build folder, or beside the executable when installed.
    std::filesystem::path fromBuild = OUTPOST_SOURCE_DIR "/assets";
    if (std::filesystem::exists(fromBuild)) return fromBuild;
    return std::filesystem::path(argv0).parent_path() / "assets";
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Outpost: a squad action game"};
    bool headless = false;
    bool verbose = false;
    outpost::HeadlessRunner::Options options;
    std::string dataDir = DefaultDataDir().string();
    std::string assetsDir = DefaultAssetsDir(argv[0]).string();
    cli.add_flag("--headless", headless, "Run without a window on the manual clock");
    cli.add_option("--seconds", options.seconds, "Seconds of game time to run")->check(CLI::NonNegativeNumber);
    cli.add_option("--data-dir", dataDir, "Folder of the saved game")->capture_default_str();
    cli.add_option("--assets", assetsDir, "Folder of the game's assets")->check(CLI::ExistingDirectory);
    cli.add_option("--seed", options.seed, "Seed of the random source");
    cli.add_flag("--autowork", options.autowork, "Work every open mission (stands in for the player)");
    cli.add_flag("--verbose", verbose, "Print the engine log");
    std::string screenshot;
    cli.add_option("--screenshot", screenshot, "Run --seconds of game time (default 1), write the frame as PNG and quit")
        ->excludes("--headless");
    bool overlay = false;
    cli.add_flag("--overlay", overlay, "Start with the developer overlay (F1) shown")->excludes("--headless");
    CLI11_PARSE(cli, argc, argv);

    engine::Debug::SetConsoleEnabled(verbose);
    options.dataDir = dataDir;
    options.assetsDir = assetsDir;
    if (headless) return outpost::HeadlessRunner(options).Run(std::cout);
    outpost::WindowRunner::Options window;
    const bool secondsGiven = cli.count("--seconds") > 0;
    window.seconds = secondsGiven ? options.seconds : (screenshot.empty() ? 0 : 1);
    window.screenshot = screenshot;
    window.dataDir = options.dataDir;
    window.assetsDir = options.assetsDir;
    window.autowork = options.autowork;
    window.showOverlay = overlay;
    window.seed = options.seed;
    return outpost::WindowRunner(window).Run(std::cerr);
}
