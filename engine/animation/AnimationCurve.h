#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/documents/FieldCodec.h"

namespace engine {

/// A curve through keys with tangents, evaluated piecewise as cubic Hermite segments; before the
/// first key and after the last it holds their values. The default is the straight ramp from
/// (0, 0) to (1, 1).
class AnimationCurve {
public:
    struct Key {
        float time = 0;
        float value = 0;
        float inTangent = 0;   ///< slope arriving at the key; infinite makes the segment a step
        float outTangent = 0;  ///< slope leaving the key
        bool operator==(const Key&) const = default;
    };

    /// A document holds at most this many keys in one curve.
    static constexpr std::size_t kMaxKeys = 256;

    AnimationCurve();
    /// Keys in increasing time; the caller keeps them ordered.
    explicit AnimationCurve(std::vector<Key> keys) : keys_(std::move(keys)) {}

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    /// Flat tangents at both ends: starts and ends slowly.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    /// Straight segments through `points` (time, value), in increasing time.
    static AnimationCurve Straight(const std::vector<std::pair<float, float>>& points);

    /// 0 for a curve without keys.
    float Evaluate(float time) const;
    const std::vector<Key>& keys() const { return keys_; }
    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Key> keys_;
};

/// A curve is written as its keys: [[time, value], ...] with straight segments between them, or
/// [[time, value, inTangent, outTangent], ...]; times must increase.
template <>
struct FieldCodec<AnimationCurve> {
    static void Read(const DocumentJson& value, AnimationCurve& out, ReadContext& context);
    static DocumentJson Write(const AnimationCurve& curve, WriteContext& context);
};

}  // namespace engine
