/*
 * Passes design events to the connected sink; Connect replaces any earlier sink, and Disconnect
 * empties it, after which Initialize does nothing and Send only logs a warning.
 */
#include "game/state/DesignEvents.h"

#include <string>
#include <utility>

#include "engine/Debug.h"

namespace outpost {
namespace {
// Built on first use, so it exists even if Connect runs during static initialization.
DesignEvents::Sink& connected() {
    static DesignEvents::Sink sink;
    return sink;
}
}  // namespace

void DesignEvents::Connect(Sink sink) { connected() = std::move(sink); }

void DesignEvents::Disconnect() { connected() = {}; }

void DesignEvents::Initialize() {
    if (connected().initialize) connected().initialize();
}

void DesignEvents::Send(std::string_view eventName) {
    if (connected().newDesignEvent) return connected().newDesignEvent(eventName);
    engine::Debug::LogWarning("design event \"" + std::string(eventName) + "\" dropped: no analytics SDK connected");
}

}  // namespace outpost
