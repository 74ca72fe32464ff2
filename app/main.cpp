#include <cerrno>
#include <cstring>
#include <iostream>

#include "app/AllocatorTuning.h"
#include "app/AssetCheck.h"
#include "app/CommandLine.h"
#include "app/ExitCode.h"
#include "app/HeadlessRunner.h"
#include "app/WindowRunner.h"
#include "engine/Debug.h"

namespace {

int Run(const outpost::CommandLine& line) {
    if (line.exitCode) return *line.exitCode;
    engine::Debug::SetConsoleEnabled(line.verbose);
    if (line.checkAssets) return outpost::AssetCheck::Run(line.options.assetsDir, std::cout);
    if (line.headless) return outpost::HeadlessRunner(line.options).Run(std::cout, std::cerr);
    outpost::WindowRunner::Options window;
    window.seconds = line.secondsGiven ? line.options.seconds : (line.screenshot.empty() ? 0 : 1);
    window.screenshot = line.screenshot;
    window.dataDir = line.options.dataDir;
    window.assetsDir = line.options.assetsDir;
    window.autowork = line.options.autowork;
    window.showOverlay = line.overlay;
    if (!line.scene.empty()) window.firstScene = line.scene;
    window.seed = line.options.seed;
    window.vsync = line.vsync;
    if (line.privacyPopupGiven) window.privacyPopup = line.options.privacyPopup;  // else the dialog asks
    return outpost::WindowRunner(window).Run(std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything allocates much or starts a thread, so every arena keeps the same rules.
    outpost::AllocatorTuning::Apply();
    const outpost::CommandLine line = outpost::CommandLine::Parse(argc, argv, std::cout, std::cerr);
    int code = Run(line);
    // What was asked for on standard output (a summary, a report, the help) must have arrived:
    // a full disk or a closed pipe is a failure, not a run that ended well.
    errno = 0;
    if (!std::cout.flush()) {
        const int cause = errno;
        std::cerr << "outpost: error: cannot write to standard output"
                  << (cause ? std::string(": ") + std::strerror(cause) : std::string()) << '\n';
        if (code == outpost::kExitOk) code = outpost::kExitFailed;
    }
    return code;
}
