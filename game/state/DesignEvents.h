#pragma once

#include <functional>
#include <string_view>

namespace outpost {

/// The game's side of the game-analytics SDK. The program connects the SDK at start-up, so the
/// game never depends on the platform layer; an event sent while nothing is connected is logged
/// as dropped rather than lost without a trace.
class DesignEvents {
public:
    struct Sink {
        std::function<void()> initialize;
        std::function<void(std::string_view)> newDesignEvent;
    };

    static void Connect(Sink sink);
    static void Disconnect();
    static void Initialize();
    static void Send(std::string_view eventName);
};

}  // namespace outpost
