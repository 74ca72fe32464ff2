/*
 * Checks the shapes drawn for partly filled images and the behaviour of a slider with a fill bar.
 * The image tests ask for the triangles of a fill and reduce them to an area and a centre of mass,
 * which together show how much is drawn and on which side, whatever the triangulation. The slider
 * tests set values, run the canvas layout and read the width of the fill, since the layout is what
 * brings the fill up to date. They also listen for change reports.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Image;
using engine::Rect;
using engine::UiVertex;
using engine::Vector2;

// Takes three vertices per triangle and adds up the areas. Overlapping triangles would count
// twice, so a fill that drew a part double would show too large an area.
float Area(const std::vector<UiVertex>& triangles) {
    float area = 0;
    // Written as i + 2 < size because size - 2 would wrap around for an empty list.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vector2 a = triangles[i].position, b = triangles[i + 1].position, c = triangles[i + 2].position;
        // Half the cross product of two edges: corners (0,0), (4,0), (0,2) give |4 * 2 - 0 * 0| /
        // 2 = 4. The absolute value makes the winding irrelevant.
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

// Averages the centres of the triangles weighted by area, so cutting the same shape into more
// triangles does not move the result.
Vector2 Centroid(const std::vector<UiVertex>& triangles) {
    Vector2 sum;
    float total = 0;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vector2 a = triangles[i].position, b = triangles[i + 1].position, c = triangles[i + 2].position;
        const float area = std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
        // A triangle's centre is a third of the corner sum, and the third is folded into the
        // weight.
        sum = sum + (a + b + c) * (area / 3);
        total += area;
    }
    // With no area there is nothing to divide by, and zero is returned.
    return total > 0 ? sum / total : Vector2{};
}

TEST(ImageFill, ShowsTheFilledShareFromItsOrigin) {
    const Rect rect{10, 20, 200, 100};
    struct Case {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float areaShare;
        Vector2 centroid;  // of what is shown, relative to the rectangle's centre
    };
    using M = Image::FillMethod;
    // In the first row a quarter of 200 is 50 units, from -100 to -50, so the centre is at -75. In
    // the eighth-turn row the shape is the triangle from the centre to (0, 50) and (50, 50): 50 *
    // 50 / 2 = 1250 of 20000 is 0.0625.
    const Case cases[] = {
        {M::Horizontal, 0, true, 0.25f, 0.25f, {-75, 0}},
        {M::Horizontal, 1, true, 0.25f, 0.25f, {75, 0}},
        {M::Vertical, 0, true, 0.5f, 0.5f, {0, -25}},
        {M::Vertical, 1, true, 0.5f, 0.5f, {0, 25}},
        {M::Horizontal, 0, true, 1.5f, 1, {0, 0}},        // clamped to full
        {M::Radial360, 2, true, 0.5f, 0.5f, {50, 0}},     // from the top, clockwise: the right half
        {M::Radial360, 2, false, 0.5f, 0.5f, {-50, 0}},   // counter-clockwise: the left half
        {M::Radial360, 0, true, 0.5f, 0.5f, {-50, 0}},    // from the bottom, clockwise: the left half
        {M::Radial360, 2, true, 0.25f, 0.25f, {50, 25}},  // a quarter turn from the top: the top-right quarter
        // An eighth of a turn is angle, not area: up to the top edge 50 units right of the centre.
        {M::Radial360, 2, true, 0.125f, 0.0625f, {50.0f / 3, 100.0f / 3}},
        {M::Radial360, 1, true, 1, 1, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin
                                          << " amount " << c.amount);
        Image image;
        image.type = Image::Type::Filled;
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.fillAmount = c.amount;
        const auto triangles = image.Geometry(rect);
        EXPECT_NEAR(Area(triangles) / (rect.width * rect.height), c.areaShare, 1e-4);
        // The rectangle is off the origin, with its centre at (110, 70), so geometry that ignored
        // its position would fail here.
        const Vector2 centroid = Centroid(triangles) - rect.center();
        EXPECT_NEAR(centroid.x, c.centroid.x, 0.5f);
        EXPECT_NEAR(centroid.y, c.centroid.y, 0.5f);
    }
}

TEST(ImageFill, NothingIsShownAtZeroAndTextureCoordinatesFollowTheCut) {
    Image image;
    image.type = Image::Type::Filled;
    // No triangles at all are expected, not a set of zero width.
    image.fillAmount = 0;
    EXPECT_TRUE(image.Geometry({0, 0, 100, 100}).empty());
    image.fillAmount = 0.5f;
    float maxU = 0;
    for (const UiVertex& v : image.Geometry({0, 0, 100, 100})) maxU = std::max(maxU, v.uv.x);
    EXPECT_FLOAT_EQ(maxU, 0.5f) << "the shown half shows half of the sprite, not all of it squeezed";
}

class SliderTest : public ::testing::Test {
protected:
    // Fill is a child of the bar and starts stretched over it. The range of 10 to 20 does not
    // start at zero, so a share computed without subtracting the minimum would be wrong.
    void SetUp() override {
        auto& canvasObject = engine::GameObject::Create("Canvas");
        canvasObject.AddComponent<engine::RectTransform>();
        canvasObject.AddComponent<engine::Canvas>();
        auto& bar = engine::GameObject::Create("Slider", &canvasObject);
        auto& barRect = bar.AddComponent<engine::RectTransform>();
        barRect.sizeDelta = {200, 20};
        auto& fillObject = engine::GameObject::Create("Fill", &bar);
        fill = &fillObject.AddComponent<engine::RectTransform>();
        fill->Stretch();
        fillObject.AddComponent<Image>();
        slider = &bar.AddComponent<engine::Slider>();
        slider->fillRect = fill;
        slider->minValue = 10;
        slider->maxValue = 20;
    }
    // The layout has to run first, or the width would be that of an earlier value.
    float FillWidth() {
        layout.Run({800, 600});
        return fill->rectOnCanvas().width;
    }

    outpost::testing::TestWorld world;
    engine::CanvasLayout layout;
    engine::Slider* slider = nullptr;
    engine::RectTransform* fill = nullptr;
};

TEST_F(SliderTest, FillCoversTheValuesShareOfTheBar) {
    struct Case {
        float value;
        float width;
    };
    // On a bar 200 wide, 12.5 gives (12.5 - 10) / 10 * 200 = 50. The values 25 and -3 lie outside
    // the range and end at its limits.
    for (const Case& c : {Case{10, 0}, Case{20, 200}, Case{12.5f, 50}, Case{25, 200}, Case{-3, 0}}) {
        slider->SetValue(c.value);
        EXPECT_NEAR(FillWidth(), c.width, 1e-3) << "value " << c.value;
    }
    // A range changed after the value still shows right at the next layout.
    slider->SetValue(15);
    // The field is changed directly, without SetValue, so the layout must work out the share
    // again: (15 - 10) / (30 - 10) * 200 = 50.
    slider->maxValue = 30;
    EXPECT_NEAR(FillWidth(), 50, 1e-3);
}

TEST_F(SliderTest, ValueIsClampedRoundedAndReportedOnlyWhenItMoves) {
    std::vector<float> seen;
    // The callback holds a reference to a local, so the slider must not report changes after this
    // test body ends.
    slider->onValueChanged.push_back([&](float v) { seen.push_back(v); });
    slider->wholeNumbers = true;
    // Rounds to 15 and is reported. The later 99 is clamped to 20, so two reports are expected
    // from three calls.
    slider->SetValue(14.6f);
    slider->SetValue(15.2f);  // rounds to the same value: no report
    slider->SetValue(99);
    EXPECT_EQ(seen, (std::vector<float>{15, 20}));
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
    // Minimum and maximum are now both 10, and the share must be 0, not the result of dividing by
    // zero.
    slider->maxValue = slider->minValue;
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0) << "an empty range divides by nothing";
}

}  // namespace
