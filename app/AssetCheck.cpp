#include "app/AssetCheck.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/HeadlessClock.h"
#include "engine/documents/DocumentCheck.h"
#include "engine/documents/DocumentLibrary.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Texture.h"
#include "framework/core/Configuration.h"
#include "framework/core/ServicesFacadeConfigNode.h"
#include "framework/data/DataConfigNode.h"
#include "framework/logging/LoggerConfiguratorConfigNode.h"
#include "game/state/LevelLoader.h"
#include "sdk/privacy/PrivacyPolicyViewConfigNode.h"
#include "sdk/privacy/configuration/ConsentConfigNode.h"

namespace outpost {
namespace {

/// Reads the node stored under T's key as the game does at start; `required` nodes must exist.
template <class T>
void CheckNode(const Talvik::Configuration& config, bool required, std::vector<std::string>& errors) {
    const std::string file = std::string("config/") + T::DefaultKey + ".json";
    const nlohmann::json* values = config.Raw(T::DefaultKey);
    if (!values) {
        if (required) errors.push_back(file + ": expected a configuration file, but there is none");
        return;
    }
    T node;
    try {
        node.Read(*values);
    } catch (const nlohmann::json::exception& e) {
        errors.push_back(file + ": " + e.what());
    }
}

// The configuration the game reads at start: every file parses, and each node reads.
void CheckConfiguration(const std::filesystem::path& assetsDir, std::vector<std::string>& errors) {
    Talvik::Configuration config;
    for (const auto& problem : config.LoadFrom(assetsDir / "config")) errors.push_back("config/" + problem.file + ": " + problem.reason);
    CheckNode<Talvik::ServicesFacadeConfigNode>(config, true, errors);
    CheckNode<Talvik::Privacy::Configuration::ConsentConfigNode>(config, true, errors);
    CheckNode<Talvik::Privacy::PrivacyPolicyViewConfigNode>(config, true, errors);
    CheckNode<Talvik::FilteredLogger::LoggerConfiguratorConfigNode>(config, false, errors);
    CheckNode<Talvik::Data::DataConfigNode>(config, false, errors);
}

// Every material file, and every material a document names, must read, with the textures it
// paints: a missing one would draw plain white.
void CheckMaterials(const std::filesystem::path& assetsDir, engine::Assets& assets, std::vector<std::string>& errors) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(assetsDir / "materials", ec)) {
        if (entry.path().extension() == ".json") (void)assets.Get<engine::Material>(entry.path().stem().string());
    }
    for (const engine::Material* material : assets.All<engine::Material>()) {
        if (!material->problem().empty())
            errors.push_back("materials/" + material->name() + ".json: " + material->problem());
    }
    // The painted textures those materials name: a bad one would draw plain white too.
    for (const engine::Texture* texture : assets.All<engine::Texture>()) {
        if (!texture->problem().empty()) errors.push_back(texture->name() + ": " + texture->problem());
    }
}

}  // namespace

int AssetCheck::Run(const std::filesystem::path& assetsDir, std::ostream& out) {
    // A check must not touch the player's saved game: the engine keeps its store in a scratch folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "outpost-check-XXXXXX").string();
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
        std::vector<std::string> errors;
        // The game starts on these two; without either it cannot start at all.
        for (const char* scene : {LevelLoader::kLoaderScene, LevelLoader::kDefaultLevel}) {
            if (!library.HasScene(scene))
                errors.push_back(engine::DocumentLibrary::SceneFile(scene) + ": expected a scene the game starts on, but there is no such file");
        }
        refused = engine::DocumentCheck::CheckAll(library, out);
        CheckConfiguration(assetsDir, errors);
        CheckMaterials(assetsDir, engine.assets(), errors);
        for (const auto& error : errors) out << error << '\n';
        refused += static_cast<int>(errors.size());
        const auto total = library.SceneNames().size() + library.TemplateNames().size();
        out << total << " documents checked, " << refused << (refused == 1 ? " error" : " errors") << '\n';
    }
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return refused == 0 ? 0 : 1;
}

}  // namespace outpost
