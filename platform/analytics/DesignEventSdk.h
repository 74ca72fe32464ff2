#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Stand-in for the game-analytics SDK that receives the game's design events. It keeps what it
/// was sent (tests and the headless summary read it back) and echoes each event to the log.
class DesignEventSdk {
public:
    static void Initialize();
    static bool IsInitialized();
    /// Records a design event; events sent before `Initialize` are kept too, flagged as such.
    static void NewDesignEvent(std::string_view eventName);

    struct Event {
        std::string name;
        bool afterInitialize;
    };
    static std::vector<Event> Events();
    static std::vector<std::string> EventNames();
    /// Forgets everything (a new process, for tests).
    static void Reset();
};

}  // namespace platform
