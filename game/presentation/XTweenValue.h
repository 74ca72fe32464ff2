#pragma once

#include <algorithm>
#include <string>

#include "engine/Color.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "game/presentation/XTweener.h"

namespace outpost {

namespace tween {
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline engine::Vector2 Lerp(engine::Vector2 a, engine::Vector2 b, float t) { return a + (b - a) * t; }
inline engine::Vector3 Lerp(engine::Vector3 a, engine::Vector3 b, float t) { return a + (b - a) * t; }
inline engine::Color Lerp(engine::Color a, engine::Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
}  // namespace tween

/// A tween of one value of type V between `from` and `to`: the kinds supply how the value is
/// read from and written to their object.
template <class V>
class XTweenValue : public XTweener {
public:
    V from{};
    V to{};
    V value{};
    V startValue{};
    V endValue{};
    std::string type;  ///< a label for editor tools; the tween does not read it

    void SetValue() override {
        value = Current();
        startValue = from;
        endValue = to;
    }
    void ChangeValue(float factor) override {
        value = tween::Lerp(startValue, endValue, std::clamp(factor, 0.0f, 1.0f));
        ObjectType();
    }
    void SetStartValue() override {
        startValue = Current();
        endValue = to;
    }
    void SetEndValue() override {
        startValue = from;
        endValue = Current();
    }

protected:
    /// The object's value now.
    virtual V Current() const = 0;
};

}  // namespace outpost
