#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Matrix4x4.h"
#include "engine/Ray.h"

namespace engine {

/// A view into the scene. Looks along its transform's forward axis; screen points are in pixels
/// from the bottom-left corner, with z the distance in front of the camera.
class Camera : public Component {
public:
    bool orthographic = false;
    float fieldOfView = 60;       ///< vertical, in degrees
    float orthographicSize = 5;   ///< half the view's height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    float depth = 0;              ///< cameras draw in increasing depth

    /// The enabled camera tagged "MainCamera" (the lowest depth among several), or null.
    static Camera* main();

    int pixelWidth() const;
    int pixelHeight() const;
    /// The pixel size after the screen's render scale.
    int scaledPixelWidth() const;
    int scaledPixelHeight() const;
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// (x, y) in 0..1 across the view, z in world units in front of the camera.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
