#include "app/FrameworkStartup.h"

#include "framework/core/Core.h"
#include "framework/logging/LoggerConfigurator.h"
#include "framework/logging/LoggerOutputInitializer.h"
#include "framework/utility/FrameHostService.h"

namespace outpost {

void FrameworkStartup::OnApplicationLoad() {
    Talvik::FilteredLogger::LoggerOutputInitializer::RegisterLoaderKind<Talvik::FilteredLogger::LoggerConfigurator>();
    Talvik::Core::Install<Talvik::Utility::FrameHostService>();
    Talvik::Core::OnApplicationLoad();
}

void FrameworkStartup::OnApplicationQuit() {
    Talvik::Core::ShutDown(true);
    Talvik::Core::UninstallAll();
}

}  // namespace outpost
