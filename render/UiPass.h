#pragma once

#include <epoxy/gl.h>

#include "engine/Matrix4x4.h"
#include "render/GlProgram.h"
#include "render/UiBatcher.h"

namespace render {

class TextureCache;

/// Draws UI batches with alpha blending: world-space ones inside the scene's depth, overlay
/// ones over everything.
class UiPass {
public:
    UiPass();
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    /// Uploads the frame's vertices; call once before drawing.
    void Upload(const UiDrawList& list);
    /// Draws the batches whose `world` flag matches; returns the number of draw calls.
    int Draw(const UiDrawList& list, bool world, const engine::Matrix4x4& matrix, TextureCache& textures);

private:
    GlProgram program_;
    GLuint vao_ = 0, buffer_ = 0;
};

}  // namespace render
