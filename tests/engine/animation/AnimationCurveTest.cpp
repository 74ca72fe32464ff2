/*
 * Pins down what AnimationCurve returns at, between and beyond its keys, then how a curve is read
 * from and written to JSON. The evaluation tests build curves directly and compare against values
 * worked out by hand. The document tests go through the field codec, using CurveDocument as a
 * one-value reader with a minimal context.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/animation/AnimationCurve.h"
#include "tests/support/ComponentDocument.h"

namespace {

using engine::AnimationCurve;

TEST(AnimationCurve, DefaultIsTheStraightRampHeldBeyondItsEnds) {
    const AnimationCurve ramp;
    struct Case {
        float time, value;
    };
    for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{0.25f, 0.25f}, Case{0.5f, 0.5f}, Case{0.9f, 0.9f}, Case{1, 1},
                         Case{3, 1}}) {
        EXPECT_NEAR(ramp.Evaluate(c.time), c.value, 1e-6f) << c.time;
    }
}

TEST(AnimationCurve, HitsEveryKeyAndFollowsTheTangentsBetween) {
    // Flat at both ends: the Hermite blend 3s² − 2s³.
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 2, 4);
    EXPECT_FLOAT_EQ(ease.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(ease.Evaluate(2), 4);
    // At time 0.5 of 2, s is 0.25, so s² is 0.0625 and s³ is 0.015625, giving 4 * (0.1875 -
    // 0.03125) = 0.625.
    EXPECT_NEAR(ease.Evaluate(0.5f), 4 * (3 * 0.0625f - 2 * 0.015625f), 1e-5f);
    EXPECT_FLOAT_EQ(ease.Evaluate(1), 2);
    // Three keys: a rise and a fall meet at the middle key.
    const AnimationCurve bump({{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 0, 0}});
    EXPECT_FLOAT_EQ(bump.Evaluate(1), 1);
    EXPECT_NEAR(bump.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(bump.Evaluate(1.5f), 0.5f, 1e-6f);
    EXPECT_LT(bump.Evaluate(1.25f), 1);
    // A slope leaving the first key lifts the start of the segment above the straight line.
    const AnimationCurve steep({{0, 0, 0, 3}, {1, 1, 1, 0}});
    // With slope 3 leaving and slope 1 arriving, the Hermite sum at s = 0.1 is 0.243 + 0.028 -
    // 0.009 = 0.262, against 0.1 on the straight line.
    EXPECT_GT(steep.Evaluate(0.1f), 0.2f);
}

TEST(AnimationCurve, InfiniteTangentHoldsTheValueUntilTheNextKey) {
    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve step({{0, 1, 0, inf}, {1, 5, 0, 0}});
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1);
    EXPECT_FLOAT_EQ(step.Evaluate(1), 5);
}

TEST(AnimationCurve, EmptyCurveIsZeroAndNaNTimeTakesTheFirstKey) {
    // The empty key list is passed explicitly because a default-constructed curve is the ramp from
    // 0 to 1.
    EXPECT_FLOAT_EQ(AnimationCurve(std::vector<AnimationCurve::Key>{}).Evaluate(0.5f), 0);
    EXPECT_FLOAT_EQ(AnimationCurve::Constant(0, 1, 3).Evaluate(std::nanf("")), 3);
}

struct CurveDocument {
    engine::DocumentJson json;
    engine::AnimationCurve Read() const {
        // A curve holds no assets, templates or object references, so a codec that asks for the
        // first two fails the test by throwing.
        struct Context : engine::ReadContext {
            std::string name = "scenes/Curve.json";
            const std::string& file() const override { return name; }
            engine::Assets& assets() override { throw std::logic_error("no assets"); }
            const engine::Prefab& Template(std::string_view) override { throw std::logic_error("no templates"); }
            void Refer(std::string, std::string, std::function<bool(engine::GameObject&)>) override {}
        } context;
        engine::AnimationCurve curve;
        engine::FieldCodec<engine::AnimationCurve>::Read(json, curve, context);
        return curve;
    }
};

TEST(AnimationCurveDocument, KeysWithoutTangentsJoinStraightAndWithTangentsKeepThem) {
    const AnimationCurve straight = CurveDocument{engine::DocumentJson::parse("[[0, 0], [1, 2], [2, 2]]")}.Read();
    // Halfway from 0 to 2 is exactly 1, and the level second segment must stay at 2 without
    // overshoot.
    EXPECT_FLOAT_EQ(straight.Evaluate(0.5f), 1);
    EXPECT_FLOAT_EQ(straight.Evaluate(1.5f), 2);
    const AnimationCurve eased = CurveDocument{engine::DocumentJson::parse("[[0, 0, 0, 0], [2, 4, 0, 0]]")}.Read();
    EXPECT_EQ(eased, AnimationCurve::EaseInOut(0, 0, 2, 4));
}

TEST(AnimationCurveDocument, WrittenFormReadsBackTheSameCurve) {
    struct Writer : engine::WriteContext {
        engine::DocumentJson IdOf(const engine::GameObject*) override { return nullptr; }
        engine::DocumentJson TemplateName(const engine::Prefab*) override { return nullptr; }
    } writer;
    const AnimationCurve curve({{0, 0.5f, 0, 1.5f}, {0.3f, 1, 2, -1}, {1, 0, 0, 0}});
    const auto written = engine::FieldCodec<AnimationCurve>::Write(curve, writer);
    // The comparison covers the keys themselves, so uneven in and out tangents such as 2 and -1
    // must both survive.
    EXPECT_EQ(CurveDocument{written}.Read(), curve);
}

TEST(AnimationCurveDocument, RefusesWhatIsNoCurve) {
    // In order: not a list, a key of one number, a key of three (neither two nor four), two keys
    // at one time, keys going backwards, and text as a value.
    for (const char* bad : {"{}", "[[0]]", "[[0, 1, 2]]", "[[1, 0], [1, 1]]", "[[1, 0], [0, 1]]", "[[0, \"a\"]]"}) {
        EXPECT_THROW(CurveDocument{engine::DocumentJson::parse(bad)}.Read(), std::exception) << bad;
    }
}

}  // namespace
