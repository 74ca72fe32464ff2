#pragma once

#include "levels/LevelFile.h"

namespace engine {
class Assets;
class GameObject;
}  // namespace engine

namespace outpost {

/// Builds a level scene from its file: save system and tables, commander, pool, level
/// controller and the chunks with their missions.
class LevelBuilder {
public:
    LevelBuilder(const LevelFile& level, engine::Assets& assets) : level_(level), assets_(assets) {}
    void Build();

private:
    void BuildSaveSystem();
    void BuildPool();
    void BuildChunk(const LevelFile::Chunk& chunk, engine::GameObject& missionsParent);
    void BuildMission(const LevelFile::Mission& mission, engine::GameObject& chunkObject);

    const LevelFile& level_;
    engine::Assets& assets_;
    engine::GameObject* checkpoint_ = nullptr;
};

}  // namespace outpost
