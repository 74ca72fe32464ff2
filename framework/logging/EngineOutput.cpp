/*
 * Passes a message and its context to the engine log function that matches the severity; the
 * priority is not used.
 */
#include "framework/logging/EngineOutput.h"

#include "engine/Debug.h"

namespace Talvik::FilteredLogger {

void EngineOutput::Log(std::string_view message, Priority, Severity severity, const engine::Object* context) {
    switch (severity) {
        case Severity::Error: engine::Debug::LogError(message, context); break;
        case Severity::Warning: engine::Debug::LogWarning(message, context); break;
        case Severity::Info: engine::Debug::Log(message, context); break;
        // None or a combination of flags matches no case and writes nothing.
        default: break;
    }
}

}  // namespace Talvik::FilteredLogger
