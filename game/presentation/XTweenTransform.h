#pragma once

#include <string>

#include "engine/Color.h"
#include "engine/Handle.h"
#include "engine/Quaternion.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "game/presentation/XTweener.h"

namespace outpost {

/// Blends the object between two other objects: world position, rotation and local scale, and
/// for UI elements between two rectangles, anchored position and size. The ends are read when
/// the tween captures them; later movement of `from` and `to` is not followed.
class XTweenTransform : public XTweener {
public:
    /// Everything one end of the blend holds.
    struct Pose {
        engine::Vector3 position;
        engine::Quaternion rotation;
        engine::Vector3 scale = engine::Vector3::one();
        bool isRect = false;
        engine::Vector2 anchoredPosition;
        engine::Vector2 size;
        bool hasCamera = false;
        engine::Color backgroundColor;
        float fieldOfView = 60;
        float nearClipPlane = 0.3f;
        float farClipPlane = 1000;
    };

    engine::Handle<engine::GameObject> from;
    engine::Handle<engine::GameObject> to;
    Pose value;  ///< the blend shown now
    std::string type;

    void SetValue() override;
    void ChangeValue(float factor) override;
    void ObjectType() override;
    void SetStartValue() override;
    void SetEndValue() override;

protected:
    /// The pose of `object`; its camera settings only when `withCamera`.
    static Pose Read(const engine::GameObject& object, bool withCamera);
    /// Whether camera settings take part (the camera kind).
    virtual bool withCamera() const { return false; }

private:
    Pose PoseOf(const engine::Handle<engine::GameObject>& end) const;

    Pose start_;
    Pose end_;
};

}  // namespace outpost
