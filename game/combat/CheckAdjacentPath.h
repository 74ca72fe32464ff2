#pragma once

#include <vector>

#include "engine/Component.h"
#include "game/combat/AdjacentData.h"

namespace outpost {

/// At level start, opens the way into every neighbouring chunk that is open itself by switching
/// off the walls in between. Acts once: chunks opened later keep their walls.
class CheckAdjacentPath : public engine::Component {
public:
    std::vector<AdjacentData> adjacentData;

    void Start() override;
};

}  // namespace outpost
