#pragma once

#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

/// The first component of type T in the loaded scenes (persistent scene first, hierarchy order).
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (Scene* scene : Engine::Current()->scenes().loadedScenes()) {
        for (std::size_t i = 0; i < scene->rootObjects().size(); ++i) {
            if (T* found = scene->rootObjects()[i]->GetComponentInChildren<T>(includeInactive)) return found;
        }
    }
    return nullptr;
}

/// Every component of type T in the loaded scenes.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (Scene* scene : Engine::Current()->scenes().loadedScenes()) {
        for (std::size_t i = 0; i < scene->rootObjects().size(); ++i) {
            for (T* t : scene->rootObjects()[i]->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        }
    }
    return out;
}

}  // namespace engine
