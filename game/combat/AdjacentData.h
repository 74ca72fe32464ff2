#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/Handle.h"

namespace outpost {

/// A neighbouring level chunk and the walls that close this area off from it (set in the scene).
struct AdjacentData {
    engine::Handle<engine::GameObject> chunk;
    std::vector<engine::Handle<engine::GameObject>> walls;
};

}  // namespace outpost
