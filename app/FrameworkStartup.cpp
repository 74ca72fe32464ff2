/*
 * Registers the logger configurator, prepares the locale, installs the framework's services and
 * then tells the core that the application has loaded. Quitting shuts the core down and afterwards
 * uninstalls the services.
 */
#include "app/FrameworkStartup.h"

#include "framework/core/Core.h"
#include "framework/data/DataService.h"
#include "framework/logging/LoggerConfigurator.h"
#include "framework/logging/LoggerOutputInitializer.h"
#include "framework/utility/FrameHostService.h"
#include "sdk/privacy/ConsentService.h"
#include "sdk/privacy/SystemLocaleProvider.h"

namespace outpost {

void FrameworkStartup::OnApplicationLoad() {
    Talvik::FilteredLogger::LoggerOutputInitializer::RegisterLoaderKind<Talvik::FilteredLogger::LoggerConfigurator>();
    Talvik::Privacy::SystemLocaleProvider::Initialize();  // before any consent view shows
    Talvik::Core::Install<Talvik::Utility::FrameHostService>();
    Talvik::Core::Install<Talvik::Data::DataService>();
    Talvik::Core::Install<Talvik::Privacy::ConsentService>();
    Talvik::Core::OnApplicationLoad();
}

void FrameworkStartup::OnApplicationQuit() {
    // Shutdown comes first, while the services are still installed.
    Talvik::Core::ShutDown(true);
    Talvik::Core::UninstallAll();
}

}  // namespace outpost
