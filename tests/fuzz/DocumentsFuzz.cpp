// Scene and template documents as an asset check and a scene load read them. The input's parts,
// split at NUL bytes, are documents: the first is the scene "Fuzz", each further one a template
// whose name is its first line (so templates can nest and refer to one another).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/ManualClock.h"
#include "engine/SceneManager.h"
#include "engine/documents/DocumentCheck.h"
#include "engine/documents/DocumentLibrary.h"
#include "game/state/DesignEvents.h"
#include "platform/analytics/DesignEventSdk.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {

using outpost::fuzz::Fail;

constexpr const char* kScene = "Fuzz";
constexpr const char* kEmpty = "Empty";
// 2024-01-01 00:00:00 UTC.
constexpr double kUtcStart = 1704067200.0;

struct World {
    outpost::fuzz::FuzzFolder folder{"documents"};
    // Never destroyed: the game's own statics, made after this one, are gone by then at exit.
    engine::Engine* engine = nullptr;
};

World& TheWorld() {
    static World world;
    return world;
}

std::unique_ptr<engine::DocumentLibrary> Library(std::string_view input) {
    // An empty folder: every document the scene can reach comes from the input.
    auto library = std::make_unique<engine::DocumentLibrary>(TheWorld().folder.path() / "assets");
    std::size_t cut = input.find('\0');
    library->AddScene(kScene, std::string(input.substr(0, cut)));
    std::set<std::string, std::less<>> named;
    while (cut != std::string_view::npos) {
        input.remove_prefix(cut + 1);
        cut = input.find('\0');
        const std::string_view part = input.substr(0, cut);
        const std::size_t line = part.find('\n');
        const std::string_view name = part.substr(0, line);
        if (line == std::string_view::npos || name.empty() || !named.emplace(name).second) continue;
        library->AddTemplate(std::string(name), std::string(part.substr(line + 1)));
    }
    return library;
}

// Whether a line of the check's report is about `file` (each starts with the file it names).
bool NamesFile(const std::string& report, const std::string& file) {
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(file + ": ")) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    World& world = TheWorld();
    engine::Debug::SetConsoleEnabled(false);
    engine::Application::Configure({world.folder.path() / "assets", world.folder.path(), world.folder.path() / "cache"}, true);
    outpost::DesignEvents::Connect({&platform::DesignEventSdk::Initialize, &platform::DesignEventSdk::NewDesignEvent});
    engine::EngineOptions options;
    options.clock = std::make_unique<engine::ManualClock>(kUtcStart);
    options.preferencesFile = world.folder.path() / "preferences.sqlite3";
    world.engine = new engine::Engine(std::move(options));
    world.engine->scenes().RegisterScene(kEmpty, [](engine::Scene&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Engine& engine = *TheWorld().engine;
    engine::SceneManager& scenes = engine.scenes();
    // The last input's objects go before the library that made their templates.
    scenes.LoadScene(kEmpty);
    engine.Tick(1.0 / 60.0);
    scenes.UnloadAll();
    scenes.SetDocuments(Library(std::string_view(reinterpret_cast<const char*>(data), size)));

    // The asset check and the loader agree: with no error the scene loads, and a scene that loads
    // was not refused. (A scene refused for a template's fault may be reported under the template.)
    std::ostringstream errors;
    const int refused = engine::DocumentCheck::CheckAll(scenes.documents(), errors);
    if (refused > 0 && errors.str().empty()) Fail("documents were refused without a word");
    const bool sceneNamed = NamesFile(errors.str(), engine::DocumentLibrary::SceneFile(kScene));

    scenes.LoadScene(kScene);
    engine.Tick(1.0 / 60.0);
    const bool loaded = scenes.GetActiveScene().name() == kScene;
    if (refused == 0 && !loaded) Fail("a scene the check passed did not load");
    if (loaded && sceneNamed) Fail("the check refused a scene that loads: " + errors.str());
    for (int frame = 0; frame < 2; ++frame) engine.Tick(1.0 / 60.0);
    engine.Tick(60.0);  // a minute in one frame: timers set in the document run out
    return 0;
}
