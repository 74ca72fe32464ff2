#pragma once

namespace engine {
class Assets;
}

namespace outpost {

class MissionController;
class PurchaseMissionController;
class SaveSystem;
class LevelChunkController;

/// Connects scene components to the level's shared channel assets, by the channels' names.
class ChannelWiring {
public:
    static void Wire(MissionController& mission, engine::Assets& assets);
    static void Wire(PurchaseMissionController& mission, engine::Assets& assets);
    static void Wire(SaveSystem& save, engine::Assets& assets);
    static void Wire(LevelChunkController& chunk, engine::Assets& assets);
};

}  // namespace outpost
