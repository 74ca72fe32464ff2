#include "app/FrameworkStartup.h"

#include "engine/Application.h"
#include "framework/core/Core.h"
#include "framework/localization/LocalizationTable.h"
#include "framework/logging/LoggerConfigurator.h"
#include "framework/logging/LoggerOutputInitializer.h"
#include "game/presentation/XLocalization.h"
#include "sdk/privacy/SystemLocaleProvider.h"

namespace outpost {

// The services register beside their classes; the core installs them all at load.
void FrameworkStartup::OnApplicationLoad() {
    Talvik::FilteredLogger::LoggerOutputInitializer::RegisterLoaderKind<Talvik::FilteredLogger::LoggerConfigurator>();
    Talvik::Privacy::SystemLocaleProvider::Initialize();  // before any consent view shows
    // The game's texts follow the same device language as the consent views.
    std::shared_ptr<const Talvik::Localization::LocalizationTable> texts = Talvik::Localization::LocalizationTable::Load(
        std::filesystem::path(engine::Application::dataPath()) / "localization",
        Talvik::Privacy::SystemLocaleProvider::Culture().TwoLetterISOLanguageName());
    XLocalization::SetSource([texts](std::string_view key, std::string& text) { return texts->TryGetString(key, text); });
    Talvik::Core::OnApplicationLoad();
}

void FrameworkStartup::OnApplicationQuit() {
    // Shutdown comes first, while the services are still installed.
    Talvik::Core::ShutDown(true);
    Talvik::Core::UninstallAll();
}

}  // namespace outpost
