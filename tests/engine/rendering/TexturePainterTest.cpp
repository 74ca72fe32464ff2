/*
 * Paints small images from JSON descriptions and compares single pixels, covering shapes,
 * blending, noise, error texts and textures made from description files. Shapes are placed in
 * fractions of the image, while the checks use whole pixels. Paint throws std::invalid_argument
 * for a bad description; a Texture made from such a file logs the reason instead and becomes one
 * white pixel.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Application.h"
#include "engine/rendering/Texture.h"
#include "engine/rendering/TexturePainter.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::TexturePainter;
using Rgba = std::array<int, 4>;

// Rows follow each other with four bytes per pixel: in an image 32 wide, pixel (8, 24) starts at
// byte (24 * 32 + 8) * 4 = 3104. The caller keeps x and y inside the image. Channels are returned
// as int so they can be subtracted and print as numbers.
Rgba At(const TexturePainter::Painted& painted, int x, int y) {
    const auto* p = &painted.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(painted.width) + static_cast<std::size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// The shape is spliced in as text between the list's brackets, so it must be valid JSON by itself.
std::string OnGrey(const std::string& shape) {
    return R"({"size": [32, 32], "background": [0.5, 0.5, 0.5, 1], "shapes": [)" + shape + "]}";
}

// A channel of 0.5 is 127.5 out of 255 and rounds up to 128.
constexpr Rgba kGrey{128, 128, 128, 255}, kRed{255, 0, 0, 255};

struct ShapeCase {
    const char* name;
    std::string shape;
    std::array<int, 2> inside, outside;  // pixels, from the bottom left
};

TEST(TexturePainter, EachShapeCoversItsOwnPixelsOnly) {
    // The outside pixels are chosen to catch particular mistakes. The disc's centre [0.25, 0.75]
    // is pixel (8, 24), which a flipped or swapped axis would leave grey; the ring is probed in
    // its hollow middle, the line beside its diagonal and the triangle above its tip at half
    // height.
    const ShapeCase cases[] = {
        {"disc", R"({"shape": "disc", "center": [0.25, 0.75], "radius": 0.2, "color": [1, 0, 0, 1]})", {8, 24}, {24, 8}},
        {"ring", R"({"shape": "ring", "center": [0.5, 0.5], "radius": 0.4, "width": 0.1, "color": [1, 0, 0, 1]})", {16, 28}, {16, 16}},
        {"rect", R"({"shape": "rect", "min": [0, 0], "max": [0.5, 0.25], "color": [1, 0, 0, 1]})", {10, 3}, {10, 12}},
        {"line", R"({"shape": "line", "from": [0.1, 0.1], "to": [0.9, 0.9], "width": 0.1, "color": [1, 0, 0, 1]})", {20, 20}, {24, 8}},
        {"triangle", R"({"shape": "triangle", "points": [[0, 0], [1, 0], [0.5, 0.5]], "color": [1, 0, 0, 1]})", {16, 4}, {16, 24}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto painted = TexturePainter::Paint(OnGrey(c.shape));
        ASSERT_EQ(painted.width, 32);
        EXPECT_EQ(At(painted, c.inside[0], c.inside[1]), kRed);
        EXPECT_EQ(At(painted, c.outside[0], c.outside[1]), kGrey);
    }
}

TEST(TexturePainter, LaterShapesPaintOverEarlierOnesAndTranslucentOnesBlend) {
    const auto painted = TexturePainter::Paint(R"({"size": [8, 8], "shapes": [
        {"shape": "rect", "min": [0, 0], "max": [1, 1], "color": [1, 0, 0, 1]},
        {"shape": "rect", "min": [0, 0], "max": [0.5, 1], "color": [0, 0, 1, 1]},
        {"shape": "rect", "min": [0.5, 0], "max": [1, 0.5], "color": [0, 0, 1, 0.5]}]})");
    EXPECT_EQ(At(painted, 1, 1), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(At(painted, 6, 6), kRed);
    // Half-transparent blue over opaque red gives 127.5 in both channels, rounded to 128, and the
    // result stays opaque. Pixel (6, 6) above lies over the top edge of that rectangle and keeps
    // the plain red.
    EXPECT_EQ(At(painted, 6, 1), (Rgba{128, 0, 128, 255}));
    // Nothing painted over a clear background stays clear.
    const auto clear = TexturePainter::Paint(R"({"size": [4, 4]})");
    EXPECT_EQ(At(clear, 2, 2), (Rgba{0, 0, 0, 0}));
}

TEST(TexturePainter, NoiseVariesBrightnessRepeatablyAndTilesWithoutSeams) {
    const std::string text = R"({"size": [64, 64], "background": [0.5, 0.5, 0.5, 1], "noise": {"amount": 0.3, "cells": 4, "seed": 7}})";
    const auto painted = TexturePainter::Paint(text);
    // The same text, seed included, must give the same bytes on every call.
    EXPECT_EQ(painted.pixels, TexturePainter::Paint(text).pixels);
    // The extremes start at the opposite ends, so the first pixel replaces both.
    int lowest = 255, highest = 0, seam = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            lowest = std::min(lowest, At(painted, x, y)[0]);
            highest = std::max(highest, At(painted, x, y)[0]);
        }
        // When the image is repeated sideways, column 63 touches column 0 of the next copy, so
        // their difference is the step seen at the join.
        seam = std::max(seam, std::abs(At(painted, 0, y)[0] - At(painted, 63, y)[0]));
    }
    EXPECT_GT(highest - lowest, 30);
    // An amount of 0.3 scales the grey by 0.7 to 1.3: 0.5 * 1.3 * 255 is 165.75 and 0.5 * 0.7 *
    // 255 is 89.25, which the two bounds enclose after rounding.
    EXPECT_LE(highest, 167);
    EXPECT_GE(lowest, 89);
    // Across the wrap the step is no larger than between any two neighbours.
    EXPECT_LE(seam, 6);
    EXPECT_EQ(At(painted, 5, 5)[3], 255) << "noise leaves alpha alone";
}

TEST(TexturePainter, BadDescriptionsNameTheMemberAtFault) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // The reasons are compared whole, so rewording a message means changing it here too. Faults
    // inside a shape carry its place in the list, counted from 0.
    const Case cases[] = {
        {R"({"size": [0, 8]})", "size is not between 1 and 1024 pixels"},
        {R"({"size": [2048, 8]})", "size is not between 1 and 1024 pixels"},
        {R"({"background": [1, 1, 1, 1]})", "missing size"},
        {R"({"size": [8, 8], "shapes": [{"shape": "star", "color": [1, 1, 1, 1]}]})",
         "shapes/0: unknown shape \"star\" (disc, ring, rect, line, triangle)"},
        {R"({"size": [8, 8], "shapes": [{"shape": "disc", "center": [0.5, 0.5]}]})", "shapes/0: missing color"},
        {R"({"size": [8, 8], "shapes": [{"shape": "triangle", "points": [[0, 0], [1, 1]], "color": [1, 1, 1, 1]}]})",
         "shapes/0: points is not a list of three corners"},
        {R"({"size": [8, 8], "noise": {"amount": "lots"}})", "amount is not a number"},
        {R"([1, 2])", "the file is not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            TexturePainter::Paint(c.text);
            // Reached only when Paint returns normally, which would otherwise let a bad
            // description pass unnoticed.
            ADD_FAILURE() << "painted";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), c.reason);
        }
    }
}

TEST(TexturePainter, ANamedDescriptionIsPaintedWhenTheTextureIsMadeAndABadOneIsWhite) {
    outpost::testing::TestWorld world;
    const auto assets = world.dataDir() / "assets";
    std::filesystem::create_directories(assets / "textures");
    std::ofstream(assets / "textures/icon.json") << OnGrey(R"({"shape": "disc", "center": [0.5, 0.5], "radius": 0.3, "color": [1, 0, 0, 1]})");
    std::ofstream(assets / "textures/broken.json") << R"({"size": [8, 8], "shapes": {}})";
    // Textures are painted in their constructor, so the files and this folder must be in place
    // before the first one is made.
    engine::Application::Configure({assets, world.dataDir(), world.dataDir() / "cache"}, true);

    engine::Texture icon("textures/icon.json");
    ASSERT_EQ(icon.width(), 32);
    ASSERT_EQ(icon.pixels().size(), 32u * 32u * 4u);
    // Byte (16 * 32 + 16) * 4 is the red channel of the middle pixel, inside the disc; byte 0
    // belongs to a corner, which shows the grey background.
    EXPECT_EQ(icon.pixels()[(16 * 32 + 16) * 4], 255);
    EXPECT_EQ(icon.pixels()[0], 128);

    engine::Texture broken("textures/broken.json");
    EXPECT_EQ(broken.width(), 1);
    EXPECT_EQ(broken.pixels(), (std::vector<std::uint8_t>{255, 255, 255, 255}));
    // The log line gives the texture's name, the full path and the painter's reason, so the file
    // can be found from the log alone.
    EXPECT_TRUE(world.Logged("Texture textures/broken.json (" + (assets / "textures/broken.json").string() + "): shapes is not a list"));
    engine::Texture missing("textures/none.json");
    EXPECT_EQ(missing.width(), 1);
}

}  // namespace
