/*
 * Owns a depth texture with its framebuffer, and works out the light's view that is drawn into it.
 * A caller checks valid(), takes a point from Focus, builds the matrix around it with
 * LightViewProjection, then draws the casters between Begin and End. Those two share the saved
 * framebuffer and viewport, so they must be paired and not nested.
 */
#include "render/ShadowMap.h"

#include <algorithm>
#include <cmath>

#include "engine/Debug.h"

namespace render {

ShadowMap::ShadowMap() {
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // One texel a lookup: a software renderer pays for every fetch on every lit pixel, and soft
    // shadows blend taps of their own.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // A lookup yields the result of comparing a reference depth with the stored one: lit where the
    // reference is less than or equal, shadowed where it is greater.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    // Outside the map nothing is in shadow.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    // Depth 1 is the farthest value, so a reference up to 1 passes the comparison beyond the map's
    // edges.
    const float far[4] = {1, 1, 1, 1};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, far);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    // There is no colour attachment, so colour drawing and reading are turned off; otherwise the
    // framebuffer could be reported incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        engine::Debug::LogError("The shadow map cannot be drawn into; the scene is drawn without shadows");
        glDeleteFramebuffers(1, &framebuffer_);
        // Zero is what valid() tests; the texture is kept and freed by the destructor.
        framebuffer_ = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::~ShadowMap() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &depth_);
}

engine::Vector3 ShadowMap::Focus(engine::Vector3 eye, engine::Vector3 forward, float radius) {
    const engine::Vector3 f = forward.normalized();
    float ahead = radius;
    // With the eye at height 10 and f.y = -0.5 the ground is 10 / 0.5 = 20 ahead; a radius of 15
    // would cap that at 15. A level or rising view never meets the ground ahead and uses the whole
    // radius, which also avoids dividing by almost zero.
    if (f.y < -1e-3f) ahead = std::min(radius, eye.y / -f.y);
    // An eye below the ground looking down gives a negative distance; it is raised to 0, so the
    // focus is the eye itself.
    return eye + f * std::max(ahead, 0.0f);
}

engine::Matrix4x4 ShadowMap::LightViewProjection(engine::Vector3 direction, engine::Vector3 focus, float radius) {
    const engine::Vector3 back = (direction * -1.0f).normalized();
    // A light that is nearly vertical is almost parallel to up, and their cross product would be
    // close to zero, so another helper axis takes over.
    const engine::Vector3 helper = std::abs(back.y) > 0.99f ? engine::Vector3::forward() : engine::Vector3::up();
    const engine::Vector3 right = engine::Vector3::Cross(helper, back).normalized();
    const engine::Vector3 up = engine::Vector3::Cross(back, right);
    // A whole number of texels across, so the map's grid does not slide under still objects.
    const float texel = 2 * radius / static_cast<float>(kSize);
    // With radius 64 a texel is 128 / 512 = 0.25 units; a focus at 10.3 along `right` is 41.2
    // texels, rounds to 41 and lands on 10.25.
    const float x = std::round(engine::Vector3::Dot(focus, right) / texel) * texel;
    const float y = std::round(engine::Vector3::Dot(focus, up) / texel) * texel;
    const float z = engine::Vector3::Dot(focus, back);
    engine::Matrix4x4 view;
    const engine::Vector3 axes[3] = {right, up, back};
    // The view's origin sits two radii towards the light, which puts the focus in the middle of
    // the 0 to 4 * radius depth range. For radius 64 that is 128 out of 256.
    const float centre[3] = {x, y, z + 2 * radius};
    for (int row = 0; row < 3; ++row) {
        view(row, 0) = axes[row].x;
        view(row, 1) = axes[row].y;
        view(row, 2) = axes[row].z;
        // `centre` is already measured along the three axes, so negating it gives the translation
        // directly.
        view(row, 3) = -centre[row];
    }
    return engine::Matrix4x4::Ortho(-radius, radius, -radius, radius, 0, 4 * radius) * view;
}

void ShadowMap::Begin() {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer_);
    glGetIntegerv(GL_VIEWPORT, previousViewport_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, kSize, kSize);
    // A clear writes only where the depth mask lets it.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::End() {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer_));
    glViewport(previousViewport_[0], previousViewport_[1], previousViewport_[2], previousViewport_[3]);
}

}  // namespace render
