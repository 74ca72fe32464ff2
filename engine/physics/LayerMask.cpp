/*
 * Translates between layer numbers and names through the name table of the current physics world,
 * where a layer's number is its index. Both naming a layer and building a mask go through the name
 * lookup, so they agree on what counts as known.
 */
#include "engine/physics/LayerMask.h"

#include <algorithm>

#include "engine/Debug.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so a search for one would return the first of them.
    if (name.empty()) return -1;
    auto& names = PhysicsWorld::Current().layerNames();
    auto it = std::ranges::find(names, name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return PhysicsWorld::Current().layerNames()[static_cast<std::size_t>(layer)];
}

bool LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 1 || layer >= kLayerCount) {
        Debug::LogError("Layer " + std::to_string(layer) + " can't be named: layers 1 to 31 take names");
        return false;
    }
    // Renaming a layer to its own name passes, as does an empty name, which the lookup reports as
    // -1.
    int holder = NameToLayer(name);
    if (holder >= 0 && holder != layer) {
        Debug::LogError("Layer name '" + name + "' is already layer " + std::to_string(holder));
        return false;
    }
    PhysicsWorld::Current().layerNames()[static_cast<std::size_t>(layer)] = std::move(name);
    return true;
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view name : names) {
        // Layers 0 and 3 give 1 | 8 = 9. The shift is unsigned so that layer 31 is a valid bit.
        if (int layer = NameToLayer(name); layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

}  // namespace engine
