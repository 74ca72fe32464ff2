/*
 * Turns argv into a CommandLine with CLI11. Each option is bound to a field of the result or to a
 * local string, and validators run during the parse; one of them also stores the stick script it
 * has read. Only after a successful parse are the local strings converted and copied into the
 * result. Help or a refused line returns before that, with exitCode set and those fields unfilled,
 * so exitCode has to be looked at first.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "app/ExitCode.h"

namespace outpost {
namespace {

// One simulated year: more is a typing slip, not a run anyone waits for.
constexpr double kMaxSeconds = 365.0 * 24 * 60 * 60;

// Shown as the footer of the help. The numbers repeat the ExitCode enum, so a change there has to
// be made here too.
constexpr const char* kExitCodes =
    "Exit codes:\n"
    "  0  the run ended and everything was saved\n"
    "  1  no level could be loaded, or the saved game could not be opened or written\n"
    "  2  the command line is wrong, or the data directory cannot be used\n"
    "  3  another Outpost is using the data directory";

// An empty variable counts as unset. HOME=/home/player without XDG_DATA_HOME gives
// /home/player/.local/share/outpost.
std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "outpost";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local/share/outpost";
    // Relative to the working directory, so a later run finds the same save only when started from
    // the same folder.
    return "outpost-data";
}

std::filesystem::path DefaultAssetsDir(const char* argv0) {
    // Next to the source tree in a build folder, or beside the executable when installed.
    std::filesystem::path fromBuild = OUTPOST_SOURCE_DIR "/assets";
    if (std::filesystem::exists(fromBuild)) return fromBuild;
    // /opt/outpost/outpost gives /opt/outpost/assets. A bare "outpost" has an empty parent path,
    // which leaves "assets" in the working directory.
    return std::filesystem::path(argv0).parent_path() / "assets";
}

// Finite, from 0 to the maximum; nan and inf would run forever.
CLI::Validator SecondsOfGameTime() {
    // To CLI11 an empty result means the value is accepted; other text is the error it prints.
    return CLI::Validator(
        [](std::string& text) -> std::string {
            double value = -1;
            const char* end = text.data() + text.size();
            // from_chars stops at the first character that does not fit: "10s" yields 10 with stop
            // before end, which the stop == end test below refuses. It also reads "inf" and "nan"
            // as numbers, hence isfinite.
            const auto [stop, error] = std::from_chars(text.data(), end, value);
            if (error == std::errc() && stop == end && std::isfinite(value) && value >= 0 && value <= kMaxSeconds) return {};
            // The cast prints 31536000; to_string on the double would add six decimals.
            return "expected a number of seconds from 0 to " + std::to_string(static_cast<long>(kMaxSeconds)) +
                   " (one year), not \"" + text + "\"";
        },
        "SECONDS");
}

// Spelled out rather than a flag: `--vsync off` reads as what it does in a launcher's settings.
CLI::Validator OnOrOff() {
    // The empty description keeps the help at the type name given with the option, "on|off", with
    // nothing appended.
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (text == "on" || text == "off") return {};
            return "expected on or off, not \"" + text + "\"";
        },
        "");
}

}  // namespace

CommandLine CommandLine::Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App cli{"Outpost: a squad action game"};
    CommandLine line;
    // CLI11 keeps references to the variables it fills, so these locals must stay alive until the
    // parse is done.
    std::string dataDir = DefaultDataDir().string();
    std::string assetsDir = DefaultAssetsDir(argc > 0 ? argv[0] : "outpost").string();
    cli.add_flag("--headless", line.headless, "Run without a window on the manual clock");
    // No default shown in brackets: it differs by mode, so the text says which holds where.
    cli.add_option("--seconds", line.options.seconds,
                   "Seconds to run, from 0 to 31536000 (one year): game time headless (default 60) or before a "
                   "screenshot (default 1); in the window, real seconds before it closes (default: until quit)")
        ->check(SecondsOfGameTime());
    cli.add_option("--data-dir", dataDir, "Folder of the saved game; one Outpost at a time may use it")
        ->capture_default_str();
    // Validators run on values from the command line, not on the default captured here.
    cli.add_option("--assets", assetsDir, "Folder of the game's assets (scenes/, templates/, config/)")
        ->check(CLI::ExistingDirectory)
        ->capture_default_str();
    cli.add_option("--seed", line.options.seed, "Seed of the random source (0 to 4294967295): a seed replays the same game")
        ->capture_default_str();
    cli.add_flag("--autowork", line.options.autowork, "Work every open mission (stands in for the player)");
    std::string stickFile;
    // Loads the script as a side effect of validation, so a bad file is refused like any other
    // wrong argument. An empty error accepts it.
    auto stickScript = [&line](std::string& file) {
        std::string error;
        line.options.stick = StickScript::Read(file, error);
        return error;
    };
    // needs and excludes look the other option up by name at once and throw when it is not
    // declared yet, so --headless has to stay above its users.
    cli.add_option("--stick", stickFile,
                   "Play the stick from FILE (headless): steps \"seconds horizontal vertical\", one a line or "
                   "separated by ';', axes from -1 to 1; letting go works the mission the commander stands in")
        ->needs("--headless")
        ->check(CLI::Validator(stickScript, "FILE"));
    cli.add_flag("--verbose", line.verbose, "Print the engine log");
    std::string privacyPopup = line.options.privacyPopup.ToString();
    // Only tests the text; the policy itself is built after the parse.
    auto popupPolicy = [](std::string& text) {
        if (platform::PrivacyPopupPolicy::Parse(text)) return std::string();
        return "expected accept, accept-after:N (N seconds, 0 or more) or never, not \"" + text + "\"";
    };
    cli.add_option("--privacy-popup", privacyPopup,
                   "How the privacy popup is answered: accept, accept-after:N (seconds) or never; headless default "
                   "accept-after:1, the window shows the dialog unless given")
        ->check(CLI::Validator(popupPolicy, "POLICY"));
    cli.add_flag("--check-assets", line.checkAssets, "Check every document, the start scenes, the configuration and the materials the game reads, print each error and exit");
    cli.add_option("--screenshot", line.screenshot,
                   "Run --seconds of game time (default 1) in the window, write the frame as PNG and quit; works "
                   "without a display")
        ->excludes("--headless");
    cli.add_option("--scene", line.scene, "Start the window in this scene instead of the loader (for developers)")
        ->excludes("--headless");
    cli.add_flag("--overlay", line.overlay, "Start the window with the developer overlay (F1) shown")
        ->excludes("--headless");
    std::string vsync = "on";
    cli.add_option("--vsync", vsync,
                   "Whether the window waits for the display's refresh before showing a frame: on or off (off draws "
                   "as fast as the machine can, to measure)")
        ->check(OnOrOff())
        ->type_name("on|off")
        ->capture_default_str()
        ->excludes("--headless");
    cli.footer(kExitCodes);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A request for help arrives as an exception too, and exit returns 0 for it. The library's
        // other codes, such as 105 for a failed validation, all become kExitUsage.
        const int shown = cli.exit(e, out, err);  // the help, or the error and a hint
        line.exitCode = shown == 0 ? kExitOk : kExitUsage;
        return line;
    }
    line.options.dataDir = dataDir;
    line.options.assetsDir = assetsDir;
    // Dereferenced without a test: a given text has passed popupPolicy, and the default comes from
    // ToString, whose form Parse must therefore accept.
    line.options.privacyPopup = *platform::PrivacyPopupPolicy::Parse(privacyPopup);
    line.vsync = vsync == "on";
    // Counted because the value alone cannot tell an option left out from one given with its
    // default.
    line.privacyPopupGiven = cli.count("--privacy-popup") > 0;
    line.secondsGiven = cli.count("--seconds") > 0;
    return line;
}

}  // namespace outpost
