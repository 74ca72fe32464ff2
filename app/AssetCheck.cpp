/*
 * Runs the document check inside a short-lived engine with no window. A scratch folder holds the
 * store and the cache, DocumentCheck counts the errors over the assets folder, and that count
 * decides the exit code: 0 for none, 1 for some, 2 when no scratch folder could be made.
 */
#include "app/AssetCheck.h"

#include <cstdlib>
#include <ostream>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/HeadlessClock.h"
#include "engine/documents/DocumentCheck.h"
#include "engine/documents/DocumentLibrary.h"

namespace outpost {

int AssetCheck::Run(const std::filesystem::path& assetsDir, std::ostream& out) {
    // A check must not touch the player's saved game: the engine keeps its store in a scratch folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "outpost-check-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real folder name
    // afterwards.
    if (!mkdtemp(pattern.data())) {
        out << "outpost: cannot create a scratch folder for the check\n";
        return 2;
    }
    const std::filesystem::path scratch = pattern;
    int refused = 0;
    {
        engine::Application::Configure({assetsDir, scratch, scratch / "cache"}, true);
        engine::EngineOptions options;
        options.clock = std::make_unique<engine::HeadlessClock>();
        options.preferencesFile = scratch / "preferences.sqlite3";
        engine::Engine engine(std::move(options));
        engine::DocumentLibrary library(assetsDir);
        refused = engine::DocumentCheck::CheckAll(library, out);
        const auto total = library.SceneNames().size() + library.TemplateNames().size();
        out << total << " documents checked, " << refused << (refused == 1 ? " error" : " errors") << '\n';
    }
    // The block above has already destroyed the engine, so its store is closed before the folder
    // goes. A failed removal lands in ec and leaves the result alone.
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return refused == 0 ? 0 : 1;
}

}  // namespace outpost
