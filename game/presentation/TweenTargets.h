#pragma once

#include <vector>

#include "engine/Handle.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/ui/Graphic.h"

namespace engine {
class GameObject;
}

namespace outpost {

/// What a transparency or visibility tween drives: the UI graphics and mesh renderers of its
/// object, or of its object and everything below it.
struct TweenTargets {
    std::vector<engine::Handle<engine::Graphic>> graphics;
    std::vector<engine::Handle<engine::MeshRenderer>> renderers;

    void Find(engine::GameObject& object, bool includeChildren);
};

}  // namespace outpost
