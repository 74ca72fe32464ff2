#pragma once

#include <functional>
#include <memory>
#include <typeindex>

#include "framework/logging/Logger.h"

namespace Talvik::FilteredLogger {

/// The loader kinds known to the program. The program registers them at start-up, before the
/// first log entry creates the logger; each kind yields one loader made with no arguments.
class LoggerOutputInitializer {
public:
    using LoaderFactory = std::function<std::unique_ptr<ILoggerOutputConfigLoader>()>;

    template <class T>
    static void RegisterLoaderKind() {
        RegisterLoaderKind(typeid(T), [] { return std::make_unique<T>(); });
    }
    /// Registering a kind again does nothing.
    static void RegisterLoaderKind(std::type_index kind, LoaderFactory create);
    static void UnregisterLoaderKind(std::type_index kind);

    /// One loader per registered kind, in registration order; a kind that fails to build is skipped.
    static Logger::Loaders CreateLoaders();

    /// Registers or removes a loader's config, at start-up or on a loader's change. The logger's
    /// warnings about it are categorised under this type: the first caller outside the logger.
    static void AddLoaderConfig(Logger& logger, Logger::ConfigPtr config);
    static void RemoveLoaderConfig(Logger& logger, const ILoggerOutputConfig& config);
};

}  // namespace Talvik::FilteredLogger
