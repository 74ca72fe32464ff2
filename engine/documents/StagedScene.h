#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/Handle.h"
#include "engine/Scene.h"

namespace engine {

class GameObject;

/// A scene built from its document with every root held inactive: nothing in it has woken yet.
/// Dropping it frees what was built without running any hook.
struct StagedScene {
    std::unique_ptr<Scene> scene;
    /// Each root in document order with the active flag its document gives it.
    std::vector<std::pair<Handle<GameObject>, bool>> roots;

    /// Switches on the roots the document has active, all in one construction scope: Awake and
    /// OnEnable then run in document order, lower execution orders first. Call it once the scene
    /// is the active one.
    void Activate();
};

}  // namespace engine
