// An arbitrary file as each framework configuration node, taken up by a reload the way a changed
// file is: the logger applies its node to the running log, the core reads its own.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "framework/core/Core.h"
#include "framework/core/ServicesFacadeConfigNode.h"
#include "framework/logging/Log.h"
#include "framework/logging/LoggerConfigurator.h"
#include "framework/logging/LoggerConfiguratorConfigNode.h"
#include "framework/logging/LoggerOutputInitializer.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {

using Talvik::FilteredLogger::LoggerConfiguratorConfigNode;

constexpr std::array<const char*, 2> kNodes = {LoggerConfiguratorConfigNode::DefaultKey,
                                               Talvik::ServicesFacadeConfigNode::DefaultKey};

outpost::fuzz::FuzzFolder& Folder() {
    static outpost::fuzz::FuzzFolder folder("config-nodes");
    return folder;
}

std::filesystem::path ConfigFolder() { return Folder().path() / "config"; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::SetConsoleEnabled(false);
    std::filesystem::create_directories(ConfigFolder());
    engine::Application::Configure({Folder().path(), Folder().path() / "persistent", Folder().path() / "cache"}, true);
    Talvik::FilteredLogger::LoggerOutputInitializer::RegisterLoaderKind<Talvik::FilteredLogger::LoggerConfigurator>();
    Talvik::Core::Config();
    Talvik::Log::Info("fuzzing the configuration nodes");  // makes the logger, which loads its node
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const char* key : kNodes) outpost::fuzz::FuzzFolder::Write(ConfigFolder() / (std::string(key) + ".json"), text);
    Talvik::Core::ReloadConfig();

    auto& config = Talvik::Core::Config();
    if (auto* facade = config.Get<Talvik::ServicesFacadeConfigNode>()) {
        (void)facade->servicesConfig.dump();
        (void)facade->ignoredInitializationFailureTypes.size();
    }
    if (auto* logger = config.Get<LoggerConfiguratorConfigNode>())
        (void)Talvik::FilteredLogger::LoggerConfigurator::CategoriesOf(*logger);
    // Each severity through the filters the node set up.
    Talvik::Log::Info("info", 3);
    Talvik::Log::Warning("warning", 0);
    Talvik::Log::ErrorFormat("error {0}", size);
    return 0;
}
