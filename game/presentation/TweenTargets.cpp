/*
 * Collects the graphics and renderers a tween will drive. Each search replaces the lists of the
 * one before, so searching again follows components that have come or gone.
 */
#include "game/presentation/TweenTargets.h"

#include "engine/GameObject.h"

namespace outpost {

void TweenTargets::Find(engine::GameObject& object, bool includeChildren) {
    graphics.clear();
    renderers.clear();
    if (includeChildren) {
        for (auto* g : object.GetComponentsInChildren<engine::Graphic>(true)) graphics.emplace_back(g);
        for (auto* r : object.GetComponentsInChildren<engine::MeshRenderer>(true)) renderers.emplace_back(r);
    } else {
        // Without children each list gets one entry at most, and stays empty when the object has
        // no such component.
        if (auto* g = object.GetComponent<engine::Graphic>()) graphics.emplace_back(g);
        if (auto* r = object.GetComponent<engine::MeshRenderer>()) renderers.emplace_back(r);
    }
}

}  // namespace outpost
