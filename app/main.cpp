#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/HeadlessRunner.h"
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
    std::string privacyPopup = options.privacyPopup.ToString();
    auto popupPolicy = [](std::string& text) {
        return platform::PrivacyPopupPolicy::Parse(text) ? std::string() : std::string("not a popup policy");
    };
    cli.add_option("--privacy-popup", privacyPopup, "How the privacy popup is answered: accept, accept-after:N, never")
        ->capture_default_str()
        ->check(CLI::Validator(popupPolicy, "POLICY"));
    CLI11_PARSE(cli, argc, argv);

    engine::Debug::SetConsoleEnabled(verbose);
    if (!headless) std::cerr << "outpost: the window is not available in this build; running headless\n";
    options.dataDir = dataDir;
    options.assetsDir = assetsDir;
    options.privacyPopup = *platform::PrivacyPopupPolicy::Parse(privacyPopup);
    return outpost::HeadlessRunner(options).Run(std::cout);
}
