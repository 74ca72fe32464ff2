#pragma once

namespace engine {
class Component;
}

namespace outpost::testing {

/// Points every event-channel field of a registered component at the level's channel asset of
/// the same name, as the level's documents do.
void WireChannels(engine::Component& component);

}  // namespace outpost::testing
