#include "app/FrameworkStartup.h"

#include "framework/core/Core.h"
#include "framework/logging/LoggerConfigurator.h"
#include "framework/logging/LoggerOutputInitializer.h"
#include "sdk/privacy/SystemLocaleProvider.h"

namespace outpost {

// The services register beside their classes; the core installs them all at load.
void FrameworkStartup::OnApplicationLoad() {
    Talvik::FilteredLogger::LoggerOutputInitializer::RegisterLoaderKind<Talvik::FilteredLogger::LoggerConfigurator>();
    Talvik::Privacy::SystemLocaleProvider::Initialize();  // before any consent view shows
    Talvik::Core::OnApplicationLoad();
}

void FrameworkStartup::OnApplicationQuit() {
    Talvik::Core::ShutDown(true);
    Talvik::Core::UninstallAll();
}

}  // namespace outpost
