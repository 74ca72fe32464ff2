/*
 * Turns a JSON description into RGBA bytes. Each shape is first checked and compiled into a signed
 * distance function paired with its colour, so bad input throws before any pixel is painted. The
 * pixel loop then starts from the background, turns each distance into a coverage and blends the
 * shapes in list order. Noise scales the blended colour last, just before it is rounded to bytes.
 * Nothing is kept between calls, so the same description paints the same result.
 */
#include "engine/rendering/TexturePainter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "engine/JsonDepth.h"

namespace engine {
namespace {

using Json = nlohmann::json;
using Point = std::array<float, 2>;
using Rgba = std::array<float, 4>;

// Only a missing member gets the fallback; one of the wrong type throws, so a mistake in the
// description is not hidden by a default.
float Number(const Json& owner, const char* member, float fallback) {
    if (!owner.contains(member)) return fallback;
    const Json& value = owner.at(member);
    if (!value.is_number()) throw std::invalid_argument(std::string(member) + " is not a number");
    return value.get<float>();
}

// Unlike `Number` there is no fallback: a missing member, a wrong count or a non-number entry
// throws.
template <std::size_t N>
std::array<float, N> Numbers(const Json& owner, const char* member) {
    if (!owner.contains(member)) throw std::invalid_argument(std::string("missing ") + member);
    const Json& value = owner.at(member);
    if (!value.is_array() || value.size() != N)
        throw std::invalid_argument(std::string(member) + " is not a list of " + std::to_string(N) + " numbers");
    std::array<float, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        if (!value[i].is_number()) throw std::invalid_argument(std::string(member) + " holds something other than numbers");
        out[i] = value[i].get<float>();
    }
    return out;
}

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// Projects `p` onto the segment and clamps to its ends. With a = (0, 0), b = (1, 0) and p = (2,
// 0), t is 2, clamped to 1, so the distance is 1, measured from b.
float SegmentDistance(Point p, Point a, Point b) {
    const float bx = b[0] - a[0], by = b[1] - a[1];
    const float px = p[0] - a[0], py = p[1] - a[1];
    const float lengthSquared = bx * bx + by * by;
    // A segment whose ends coincide would divide by zero; t = 0 treats it as the point `a`.
    const float t = lengthSquared > 0 ? std::clamp((px * bx + py * by) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return Length(px - bx * t, py - by * t);
}

// Positive when `b` lies to the left of the direction from `o` to `a`, negative to the right, zero
// on the line.
float Cross(Point o, Point a, Point b) { return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]); }

/// Signed distance in texture units: negative inside the shape.
using Distance = std::function<float(Point)>;

// The returned functions capture their numbers by value, so they don't depend on the JSON, and all
// checking happens here rather than once per pixel.
Distance ShapeDistance(const Json& shape) {
    if (!shape.is_object() || !shape.contains("shape") || !shape.at("shape").is_string())
        throw std::invalid_argument("a shape needs a \"shape\" name");
    const std::string kind = shape.at("shape").get<std::string>();
    if (kind == "disc") {
        const Point c = Numbers<2>(shape, "center");
        const float r = Number(shape, "radius", 0.5f);
        return [=](Point p) { return Length(p[0] - c[0], p[1] - c[1]) - r; };
    }
    if (kind == "ring") {
        const Point c = Numbers<2>(shape, "center");
        const float r = Number(shape, "radius", 0.5f), half = Number(shape, "width", 0.05f) / 2;
        // The band is centred on the radius: radius 0.45 and width 0.05 paint from 0.425 to 0.475.
        return [=](Point p) { return std::abs(Length(p[0] - c[0], p[1] - c[1]) - r) - half; };
    }
    if (kind == "rect") {
        const Point lo = Numbers<2>(shape, "min"), hi = Numbers<2>(shape, "max");
        return [=](Point p) {
            const float dx = std::max(lo[0] - p[0], p[0] - hi[0]), dy = std::max(lo[1] - p[1], p[1] - hi[1]);
            // Past a corner both gaps are positive and the distance is diagonal; elsewhere the
            // larger gap is the nearest side. For 0.2..0.8 on both axes, the point (0.5, 0.3)
            // gives max(-0.3, -0.1) = -0.1, which is inside.
            return dx > 0 && dy > 0 ? Length(dx, dy) : std::max(dx, dy);
        };
    }
    if (kind == "line") {
        const Point a = Numbers<2>(shape, "from"), b = Numbers<2>(shape, "to");
        const float half = Number(shape, "width", 0.05f) / 2;
        return [=](Point p) { return SegmentDistance(p, a, b) - half; };
    }
    if (kind == "triangle") {
        if (!shape.contains("points") || !shape.at("points").is_array() || shape.at("points").size() != 3)
            throw std::invalid_argument("points is not a list of three corners");
        std::array<Point, 3> v{};
        // Each corner is wrapped in a small object so that `Numbers` can check it like a named
        // member.
        for (std::size_t i = 0; i < 3; ++i) v[i] = Numbers<2>(Json{{"corner", shape.at("points")[i]}}, "corner");
        return [=](Point p) {
            const float edge = std::min({SegmentDistance(p, v[0], v[1]), SegmentDistance(p, v[1], v[2]),
                                         SegmentDistance(p, v[2], v[0])});
            const float a = Cross(v[0], v[1], p), b = Cross(v[1], v[2], p), c = Cross(v[2], v[0], p);
            // Matching signs in either direction count as inside, so corners may be listed
            // clockwise or counterclockwise.
            const bool inside = (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
            return inside ? -edge : edge;
        };
    }
    throw std::invalid_argument("unknown shape \"" + kind + "\" (disc, ring, rect, line, triangle)");
}

// Colours are not premultiplied, hence the division by the resulting alpha. Opaque white at
// coverage 0.5 over full transparency gives a = 0.5 and out = 0.5, so the colour stays white and
// only alpha is halved.
void Over(Rgba& dst, const Rgba& src, float coverage) {
    const float a = src[3] * coverage;
    const float out = a + dst[3] * (1 - a);
    for (std::size_t i = 0; i < 3; ++i) dst[i] = out > 0 ? (src[i] * a + dst[i] * dst[3] * (1 - a)) / out : 0;
    dst[3] = out;
}

// A repeatable hash of a grid corner, so a seed paints the same texture on every machine.
float Lattice(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Keeps 16 bits, giving a value from 0 to 1 with both ends included.
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Value noise that wraps at the texture's edges, so a tiled texture shows no seams.
float Noise(Point p, int cells, std::uint32_t seed) {
    const float x = p[0] * static_cast<float>(cells), y = p[1] * static_cast<float>(cells);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // The second modulo is for negative corners, as `%` keeps the sign: with 8 cells, corner 8
    // becomes 0 and corner -1 becomes 7.
    auto at = [&](int i, int j) { return Lattice(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed); };
    const float top = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
    const float bottom = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
    return bottom + (top - bottom) * fy;
}

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

TexturePainter::Painted TexturePainter::Paint(std::string_view description) {
    const Json json = JsonDepth::Parse<Json>(description, kMaxJsonDepth);
    if (!json.is_object()) throw std::invalid_argument("the file is not a JSON object");
    const auto size = Numbers<2>(json, "size");
    if (!(size[0] >= 1 && size[0] <= kMaxSize && size[1] >= 1 && size[1] <= kMaxSize))
        throw std::invalid_argument("size is not between 1 and " + std::to_string(kMaxSize) + " pixels");
    // Fractions are dropped, so 64.5 paints 64 pixels.
    const int w = static_cast<int>(size[0]), h = static_cast<int>(size[1]);
    const Rgba background = json.contains("background") ? Numbers<4>(json, "background") : Rgba{0, 0, 0, 0};
    std::vector<std::pair<Distance, Rgba>> shapes;
    if (json.contains("shapes")) {
        const Json& list = json.at("shapes");
        if (!list.is_array()) throw std::invalid_argument("shapes is not a list");
        if (list.size() > kMaxShapes) throw std::invalid_argument("shapes holds more than " + std::to_string(kMaxShapes));
        for (std::size_t i = 0; i < list.size(); ++i) {
            try {
                shapes.emplace_back(ShapeDistance(list[i]), Numbers<4>(list[i], "color"));
            } catch (const std::invalid_argument& e) {
                // Adds the list index, so the message points at the faulty entry, as in "shapes/2:
                // missing color".
                throw std::invalid_argument("shapes/" + std::to_string(i) + ": " + e.what());
            }
        }
    }
    float amount = 0;
    int cells = 1;
    std::uint32_t seed = 0;
    if (json.contains("noise")) {
        const Json& noise = json.at("noise");
        if (!noise.is_object()) throw std::invalid_argument("noise is not an object");
        amount = Number(noise, "amount", 0.1f);
        cells = static_cast<int>(std::clamp(Number(noise, "cells", 8), 1.0f, static_cast<float>(kMaxSize)));
        seed = static_cast<std::uint32_t>(std::max(0.0f, Number(noise, "seed", 0)));
    }
    Painted out{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)};
    // Edges blend over one pixel of the larger side.
    const float pixel = 1.0f / static_cast<float>(std::max(w, h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Samples pixel centres: in a texture 4 wide, the first is at 0.125. Row 0 is the
            // bottom one.
            const Point p{(static_cast<float>(x) + 0.5f) / static_cast<float>(w), (static_cast<float>(y) + 0.5f) / static_cast<float>(h)};
            Rgba colour = background;
            for (const auto& [distance, paint] : shapes) {
                // A point on the edge gets 0.5; half a pixel inside reaches 1 and half a pixel
                // outside reaches 0.
                const float coverage = std::clamp(0.5f - distance(p) / pixel, 0.0f, 1.0f);
                if (coverage > 0) Over(colour, paint, coverage);
            }
            // Maps noise from 0..1 to -1..1, so an amount of 0.2 scales brightness between 0.8 and
            // 1.2.
            const float shade = amount != 0 ? 1 + amount * (2 * Noise(p, cells, seed) - 1) : 1;
            std::uint8_t* o = &out.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
            for (std::size_t i = 0; i < 3; ++i) o[i] = Byte(colour[i] * shade);
            // Alpha skips the shade, so noise never changes transparency.
            o[3] = Byte(colour[3]);
        }
    }
    return out;
}

}  // namespace engine
