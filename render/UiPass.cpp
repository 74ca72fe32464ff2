/*
 * Draws the UI vertex list with one small shader that multiplies vertex colour by texture. Upload
 * sends the frame's vertices to a single buffer, and Draw is then called once for world canvases
 * and once for overlays, each time with its own matrix and skipping the other kind's batches.
 * Upload must come first, as Draw reads the vertices from the buffer and only the batches from the
 * list.
 */
#include "render/UiPass.h"

#include <cstddef>

#include "render/TextureCache.h"

namespace render {
namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = uMatrix * vec4(aPosition, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

// A batch without a texture is bound to plain white, which leaves the vertex colour unchanged, so
// one shader serves both cases.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;
void main() { outColor = vColor * texture(uTexture, vUv); }
)";

}  // namespace

UiPass::UiPass() : program_(kVertex, kFragment) {
    glGenVertexArrays(1, &vao_);
    // The vertex array records the layout and the buffer's name, so Upload can replace the
    // contents without setting the pointers again. A vertex is nine floats, 36 bytes, with the uv
    // at byte 12 and the colour at 20.
    glBindVertexArray(vao_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(UiGpuVertex),
                          reinterpret_cast<void*>(offsetof(UiGpuVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiGpuVertex), reinterpret_cast<void*>(offsetof(UiGpuVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiGpuVertex),
                          reinterpret_cast<void*>(offsetof(UiGpuVertex, color)));
    glBindVertexArray(0);
}

UiPass::~UiPass() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
}

void UiPass::Upload(const UiDrawList& list) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiGpuVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
}

// Returns the number of draw calls, or 0 without touching GL state if the program is not valid.
int UiPass::Draw(const UiDrawList& list, bool world, const engine::Matrix4x4& matrix, TextureCache& textures) {
    if (!program_.valid()) return 0;
    glUseProgram(program_.id());
    glUniformMatrix4fv(program_.Uniform("uMatrix"), 1, GL_FALSE, matrix.m.data());
    glUniform1i(program_.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glEnable(GL_BLEND);
    // UI elements cover one another by drawing order, so they write no depth.
    glDepthMask(GL_FALSE);
    // World canvases can be hidden by meshes drawn before them, while overlays ignore depth. The
    // test stays off after an overlay pass until the renderer enables it in the next frame.
    if (world) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
    int calls = 0;
    for (const UiBatch& batch : list.batches) {
        if (batch.world != world) continue;
        glBindTexture(GL_TEXTURE_2D, textures.Get(batch.texture));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
        ++calls;
    }
    // Depth writes must be back on before the next frame's glClear, which obeys this mask.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return calls;
}

}  // namespace render
