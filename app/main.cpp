#include <iostream>

#include "app/AssetCheck.h"
#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "engine/Debug.h"

int main(int argc, char** argv) {
    const outpost::CommandLine line = outpost::CommandLine::Parse(argc, argv, std::cout, std::cerr);
    if (line.exitCode) return *line.exitCode;

    engine::Debug::SetConsoleEnabled(line.verbose);
    if (line.checkAssets) return outpost::AssetCheck::Run(line.options.assetsDir, std::cout);
    if (!line.headless) std::cerr << "outpost: the window is not available in this build; running headless\n";
    return outpost::HeadlessRunner(line.options).Run(std::cout, std::cerr);
}
