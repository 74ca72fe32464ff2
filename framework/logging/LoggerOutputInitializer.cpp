/*
 * Keeps a process-wide list of loader factories and builds the logger's loaders from it.
 * Registration, removal and creation share one registry and take its mutex. The add and remove
 * calls for configs bypass the registry and go straight to the given logger.
 */
#include "framework/logging/LoggerOutputInitializer.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/Debug.h"

namespace Talvik::FilteredLogger {
namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::pair<std::type_index, LoggerOutputInitializer::LoaderFactory>> kinds;
};

// Built on first use, so registration also works from another file's static initialiser, whatever
// the initialisation order.
Registry& registry() {
    static Registry instance;
    return instance;
}

}  // namespace

void LoggerOutputInitializer::RegisterLoaderKind(std::type_index kind, LoaderFactory create) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // A linear search over a vector keeps registration order, which CreateLoaders passes on to the
    // logger. The first factory registered for a kind stays in force.
    bool known = std::any_of(r.kinds.begin(), r.kinds.end(), [&](const auto& entry) { return entry.first == kind; });
    if (!known) r.kinds.emplace_back(kind, std::move(create));
}

void LoggerOutputInitializer::UnregisterLoaderKind(std::type_index kind) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.kinds, [&](const auto& entry) { return entry.first == kind; });
}

Logger::Loaders LoggerOutputInitializer::CreateLoaders() {
    auto& r = registry();
    // Held while the factories run, so a factory must not register or unregister kinds: the mutex
    // is not recursive.
    std::lock_guard lock(r.mutex);
    Logger::Loaders loaders;
    for (auto& [kind, create] : r.kinds) {
        // The logger is not there yet, so a failing kind is reported on the engine console.
        try {
            if (auto loader = create()) loaders.push_back(std::move(loader));
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("Logger config loader '") + kind.name() + "' failed: " + e.what());
        }
    }
    return loaders;
}

void LoggerOutputInitializer::AddLoaderConfig(Logger& logger, Logger::ConfigPtr config) {
    logger.AddConfig(std::move(config));
}

void LoggerOutputInitializer::RemoveLoaderConfig(Logger& logger, const ILoggerOutputConfig& config) {
    logger.RemoveConfig(config);
}

}  // namespace Talvik::FilteredLogger
