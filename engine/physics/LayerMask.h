#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// The 32 object layers by name. Layer 0 is "Default"; the others are unnamed until named. Names
/// belong to the running engine.
class LayerMask {
public:
    static constexpr int kLayerCount = 32;

    /// The layer with this name, or -1.
    static int NameToLayer(std::string_view name);
    /// Empty for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    /// Names a layer 1..31 (layer 0 keeps "Default"); a name already used elsewhere is refused
    /// with an error, as is an out-of-range layer.
    static bool SetLayerName(int layer, std::string name);
    /// The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
