/*
 * Registers the image fields and builds the triangles for the visible part of an image. Geometry
 * handles simple and straight fills with one quad and passes radial fills to AddRadial, which
 * builds a fan around the centre. Both paths send positions through a Mapper made from the full
 * rectangle, so a partial fill crops the sprite and does not squeeze it.
 */
#include "engine/ui/Image.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/documents/EnumRegistration.h"
#include "engine/rendering/RenderingFieldCodecs.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {
const auto types = RegisterEnum<Image::Type>("engine::Image::Type")
                       .Value("Simple", Image::Type::Simple)
                       .Value("Filled", Image::Type::Filled);
const auto methods = RegisterEnum<Image::FillMethod>("engine::Image::FillMethod")
                         .Value("Horizontal", Image::FillMethod::Horizontal)
                         .Value("Vertical", Image::FillMethod::Vertical)
                         .Value("Radial360", Image::FillMethod::Radial360);
const auto registration = RegisterComponent<Image>("engine::Image")
                              .Base<Graphic>()
                              .Field("sprite", &Image::sprite)
                              .Field("type", &Image::type)
                              .Field("fillMethod", &Image::fillMethod)
                              .Field("fillOrigin", &Image::fillOrigin).Range(0, 3)
                              .Field("fillAmount", &Image::fillAmount).Range(0, 1)
                              .Field("fillClockwise", &Image::fillClockwise);
}  // namespace

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Maps a position to texture coordinates by its place in the full rectangle. In one 100 wide, a
// point 25 from the left gets a quarter of the uv width. A zero width or height maps to the uv
// edge, which avoids dividing by zero.
struct Mapper {
    Rect rect;
    Rect uv;
    UiVertex operator()(Vector2 p) const {
        const float u = rect.width != 0 ? (p.x - rect.x) / rect.width : 0;
        const float v = rect.height != 0 ? (p.y - rect.y) / rect.height : 0;
        return {p, {uv.x + u * uv.width, uv.y + v * uv.height}};
    }
};

void AddQuad(Rect r, const Mapper& map, std::vector<UiVertex>& out) {
    const Vector2 a{r.x, r.y}, b{r.xMax(), r.y}, c{r.xMax(), r.yMax()}, d{r.x, r.yMax()};
    // Two triangles sharing the diagonal from a to c, both wound the same way.
    for (Vector2 p : {a, b, c, a, c, d}) out.push_back(map(p));
}

// Where a ray from the rectangle's centre at `angle` leaves it.
Vector2 Boundary(Rect r, float angle) {
    const float dx = std::cos(angle), dy = std::sin(angle);
    const float halfW = r.width / 2, halfH = r.height / 2;
    // A ray parallel to a pair of sides never meets them, so infinity lets the other pair decide.
    // For a 100 by 50 rectangle at 45 degrees, tx is about 70.7 and ty about 35.4, so the ray
    // leaves through the top at (25, 25) from the centre.
    const float tx = std::abs(dx) > 1e-6f ? halfW / std::abs(dx) : INFINITY;
    const float ty = std::abs(dy) > 1e-6f ? halfH / std::abs(dy) : INFINITY;
    const float t = std::min(tx, ty);
    return r.center() + Vector2{dx * t, dy * t};
}

}  // namespace

std::vector<UiVertex> Image::Geometry(Rect rect) const {
    std::vector<UiVertex> out;
    const Mapper map{rect, sprite ? sprite->uvRect : Rect{0, 0, 1, 1}};
    if (type == Type::Simple) {
        AddQuad(rect, map, out);
        return out;
    }
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    // An empty fill gives no vertices at all, so callers must accept an empty list.
    if (amount <= 0) return out;
    Rect shown = rect;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            shown.width = rect.width * amount;
            // Moves the strip against the right edge: at 0.25 of a width of 100 it starts at 75.
            // Any origin other than 1 fills from the left.
            if (fillOrigin == 1) shown.x = rect.xMax() - shown.width;
            AddQuad(shown, map, out);
            break;
        case FillMethod::Vertical:
            shown.height = rect.height * amount;
            if (fillOrigin == 1) shown.y = rect.yMax() - shown.height;
            AddQuad(shown, map, out);
            break;
        case FillMethod::Radial360: AddRadial(rect, out); break;
    }
    return out;
}

void Image::AddRadial(Rect rect, std::vector<UiVertex>& out) const {
    const Mapper map{rect, sprite ? sprite->uvRect : Rect{0, 0, 1, 1}};
    // Start pointing at the origin side; clockwise runs toward decreasing angles.
    static constexpr float kStart[4] = {-kPi / 2, 0, kPi / 2, kPi};
    // Clamped because the origin is a plain int and would otherwise index outside the table.
    const float start = kStart[std::clamp(fillOrigin, 0, 3)];
    const float sweep = 2 * kPi * std::clamp(fillAmount, 0.0f, 1.0f) * (fillClockwise ? -1.0f : 1.0f);
    // The boundary is straight between corners, so stepping through the corners' angles makes
    // the fan cover exactly the swept part.
    std::vector<float> angles{start, start + sweep};
    const float cornerAngles[4] = {std::atan2(rect.height, rect.width), std::atan2(rect.height, -rect.width),
                                   std::atan2(-rect.height, -rect.width), std::atan2(-rect.height, rect.width)};
    for (float corner : cornerAngles) {
        // atan2 gives angles within half a turn of zero, while the sweep can run from -2.5 pi to 3
        // pi, so each corner is also tried at whole turns away.
        for (float turn = -4 * kPi; turn <= 4 * kPi; turn += 2 * kPi) {
            const float a = corner + turn;
            // The product is negative only strictly between the two ends, whichever sign the sweep
            // has. A quarter clockwise from the bottom of a square runs from -pi/2 to -pi and
            // picks up the corner at -3pi/4, giving two triangles.
            if ((a - start) * (a - start - sweep) < 0) angles.push_back(a);
        }
    }
    // Ascending order joins neighbouring angles and gives clockwise and anticlockwise fills the
    // same winding.
    std::sort(angles.begin(), angles.end());
    const Vector2 center = rect.center();
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        out.push_back(map(center));
        out.push_back(map(Boundary(rect, angles[i])));
        out.push_back(map(Boundary(rect, angles[i + 1])));
    }
}

}  // namespace engine
