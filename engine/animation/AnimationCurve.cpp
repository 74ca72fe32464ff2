/*
 * Builds keyframe curves, samples them and converts them to and from document arrays. Straight
 * lines, easing and constants are all expressed through key tangents, so Evaluate needs one cubic
 * formula plus a step case. Evaluate relies on keys in increasing time without checking it; the
 * document reader enforces that order, while the factories take it from their caller.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

AnimationCurve::AnimationCurve() : AnimationCurve(Linear(0, 0, 1, 1)) {}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Giving both inner tangents the segment's own slope turns the cubic into a straight line.
    // Equal times get slope 0 instead of a division by zero.
    const float span = timeEnd - timeStart;
    const float slope = span != 0 ? (valueEnd - valueStart) / span : 0;
    return AnimationCurve({{timeStart, valueStart, 0, slope}, {timeEnd, valueEnd, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // With flat tangents the blend is 3 * s2 - 2 * s3, so a quarter of the time covers 0.15625 of
    // the value change.
    return AnimationCurve({{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({{timeStart, value, 0, 0}, {timeEnd, value, 0, 0}});
}

AnimationCurve AnimationCurve::Straight(const std::vector<std::pair<float, float>>& points) {
    std::vector<Key> keys;
    keys.reserve(points.size());
    for (const auto& [time, value] : points) keys.push_back({time, value, 0, 0});
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const float span = keys[i + 1].time - keys[i].time;
        const float slope = span != 0 ? (keys[i + 1].value - keys[i].value) / span : 0;
        keys[i].outTangent = slope;
        keys[i + 1].inTangent = slope;
    }
    return AnimationCurve(std::move(keys));
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (!(time > keys_.front().time)) return keys_.front().value;  // also NaN
    if (time >= keys_.back().time) return keys_.back().value;
    // Most curves are one segment: no search for them, they run thousands of times a frame.
    auto next = keys_.size() == 2 ? keys_.begin() + 1
                                  : std::upper_bound(keys_.begin(), keys_.end(), time,
                                                     [](float t, const Key& k) { return t < k.time; });
    // The time lies strictly between the first and last key here, so `next` is neither begin() nor
    // end() and both neighbours exist.
    const Key& a = *(next - 1);
    const Key& b = *next;
    const float span = b.time - a.time;
    // An infinite tangent on either side holds a's value until b's time; put through the formula
    // it would give infinity or NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent) || span <= 0) return a.value;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor span. Keys
    // (0, 0) and (2, 1) with slope 0.5, at time 0.5: s is 0.25 and the sum is 0.140625 + 0.15625 -
    // 0.046875 = 0.25.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

void FieldCodec<AnimationCurve>::Read(const DocumentJson& value, AnimationCurve& out, ReadContext& context) {
    if (!value.is_array()) context.Fail("a curve [[time, value], ...]", value);
    if (value.size() > AnimationCurve::kMaxKeys)
        context.Fail("a curve of at most " + std::to_string(AnimationCurve::kMaxKeys) + " keys", value);
    std::vector<AnimationCurve::Key> keys(value.size());
    bool straight = false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        ReadContext::Step step(context, i);
        const DocumentJson& key = value[i];
        const bool withTangents = key.is_array() && key.size() == 4;
        float v[4] = {0, 0, 0, 0};
        detail::ReadFloats(key, v, withTangents ? 4 : 2, "a key [time, value] or [time, value, inTangent, outTangent]",
                           context);
        keys[i] = {v[0], v[1], v[2], v[3]};
        // One key without tangents straightens the whole curve, replacing the inner tangents given
        // on other keys.
        straight = straight || !withTangents;
        // The negated test also catches NaN. Strictly rising times let the slopes below divide
        // without a zero check.
        if (i > 0 && !(keys[i].time > keys[i - 1].time)) context.Fail("a key later than the one before", key);
    }
    // Keys given without tangents join with straight segments.
    if (straight) {
        for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
            const float slope = (keys[i + 1].value - keys[i].value) / (keys[i + 1].time - keys[i].time);
            keys[i].outTangent = slope;
            keys[i + 1].inTangent = slope;
        }
    }
    out = AnimationCurve(std::move(keys));
}

DocumentJson FieldCodec<AnimationCurve>::Write(const AnimationCurve& curve, WriteContext&) {
    DocumentJson out = DocumentJson::array();
    // Tangents are written even for straight segments, so reading takes them as given and derives
    // nothing.
    for (const auto& k : curve.keys())
        out.push_back(DocumentJson::array({detail::WriteFloat(k.time), detail::WriteFloat(k.value),
                                           detail::WriteFloat(k.inTangent), detail::WriteFloat(k.outTangent)}));
    return out;
}

}  // namespace engine
