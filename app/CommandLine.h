#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "app/HeadlessRunner.h"

namespace outpost {

/// What the `outpost` command line asks for.
struct CommandLine {
    bool headless = false;
    bool verbose = false;
    /// Check every scene and template document instead of playing.
    bool checkAssets = false;
    HeadlessRunner::Options options;
    /// Window runs only: write the frame after `options.seconds` as PNG to this file and quit.
    std::string screenshot;
    /// Window runs only: the first scene instead of the loader.
    std::string scene;
    /// Window runs only: start with the developer overlay shown.
    bool overlay = false;
    /// Window runs only: each frame waits for the display's refresh before it is shown.
    bool vsync = true;
    /// Whether `--privacy-popup` was given (a window run without it shows the dialog).
    bool privacyPopupGiven = false;
    /// Whether `--seconds` was given (a window run without it plays until closed).
    bool secondsGiven = false;
    /// Set when the process ends without running: 0 after the help, `kExitUsage` for a wrong line.
    std::optional<int> exitCode;

    /// Reads `argv` (argv[0] is the program); the help goes to `out`, a refusal and its hint to `err`.
    static CommandLine Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
};

}  // namespace outpost
