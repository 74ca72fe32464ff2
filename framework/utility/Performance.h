#pragma once

#include <string>

namespace Talvik::Diagnostics {

/// Ad-hoc timings by key, reported through the log. Safe from any thread.
class Performance {
public:
    /// Starts measuring `key`; a key already being measured keeps its start and is only logged.
    static void StartExecution(const std::string& key);
    /// Logs the time since `key` started, in seconds and in 60 FPS frames, and forgets the key.
    static void EndExecution(const std::string& key);
};

}  // namespace Talvik::Diagnostics
