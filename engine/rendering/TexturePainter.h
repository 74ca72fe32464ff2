#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Paints a small texture from a description, so the game's icons and surfaces come from its own
/// data instead of image files:
///
///     {"size": [64, 64], "background": [r, g, b, a],
///      "noise": {"amount": 0.2, "cells": 16, "seed": 3},
///      "shapes": [{"shape": "ring", "center": [0.5, 0.5], "radius": 0.45, "width": 0.05, "color": [...]}]}
///
/// Coordinates run 0..1 across the texture from its bottom-left corner. Shapes are "disc"
/// (center, radius), "ring" (center, radius, width), "rect" (min, max), "line" (from, to, width)
/// and "triangle" (points: three corners), painted in order over each other with smooth edges.
/// Noise varies the brightness of everything painted by up to ±amount over a grid of cells.
class TexturePainter {
public:
    static constexpr std::size_t kMaxFileBytes = 64u << 10;
    static constexpr std::size_t kMaxJsonDepth = 8;
    static constexpr int kMaxSize = 1024;
    static constexpr std::size_t kMaxShapes = 256;

    struct Painted {
        int width = 0;
        int height = 0;
        /// RGBA, 8 bits a channel, bottom row first.
        std::vector<std::uint8_t> pixels;
    };

    /// Throws std::invalid_argument naming the member at fault (or the JSON library's parse_error).
    static Painted Paint(std::string_view description);
};

}  // namespace engine
