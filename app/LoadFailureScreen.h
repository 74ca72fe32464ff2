#pragma once

#include <string>
#include <vector>

namespace outpost {

/// What a window shows when the game could not load its scene: the lines given, the first as
/// a title, on a canvas of the active scene, so a player is not left with a black window.
class LoadFailureScreen {
public:
    static void Show(const std::vector<std::string>& lines);
};

}  // namespace outpost
