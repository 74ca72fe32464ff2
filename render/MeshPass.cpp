/*
 * Draws a frame's instanced batches in up to two steps: a depth-only render of the shadow casters,
 * then a lit draw that can darken surfaces with that depth. The caster step has to come first for
 * the map to be filled when it is sampled. Both steps load their instances into the same buffer,
 * replacing what it held, and share vertex arrays that are built on a mesh's first draw and found
 * by its id afterwards. The light settings and the presence of a shadow map choose which of three
 * lit programs runs.
 */
#include "render/MeshPass.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/rendering/Material.h"
#include "engine/rendering/Mesh.h"
#include "render/ShadowMap.h"
#include "render/TextureCache.h"

namespace render {
namespace {

// Locations 0 to 2 advance per vertex and 3 to 8 per instance; Upload and PointInstances use the
// same numbers and must change along with them. As an example of the normal matrix, a scale of (2,
// 1, 1) gives cofactors (1, 2, 2), so the normal (1, 1, 0) becomes (1, 2, 0), still square to the
// stretched surface. Its length is off, which is why the fragment shader normalizes it.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iUvTransform;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
    vShadow = uLightViewProjection * world;
    // The cofactor matrix keeps normals square to scaled surfaces, without an inverse per vertex.
    mat3 m = mat3(model);
    vNormal = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1])) * aNormal;
    vUv = aUv * iUvTransform.xy + iUvTransform.zw;
    vColor = iColor;
}
)";

// Compiled once per shadow kind: a software renderer runs both sides of a branch, so a branch on
// a uniform would pay for the lookups of every kind on every pixel.
const char* kFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 outColor;
#if SHADOW_TAPS > 0
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;
float Visibility(float facing) {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.z >= 1.0) return 1.0;
    // Surfaces turned from the sun need more bias to keep from shadowing themselves.
    p.z -= mix(0.0015, 0.0004, facing);
#if SHADOW_TAPS == 1
    return texture(uShadowMap, p);
#else
    float sum = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec2 offset = vec2(float(i & 1) - 0.5, float(i >> 1) - 0.5) * 1.5 * uShadowTexel;
        sum += texture(uShadowMap, vec3(p.xy + offset, p.z));
    }
    return sum * 0.25;
#endif
}
#endif
void main() {
    vec4 base = vColor * texture(uTexture, vUv);
    float lit = max(dot(normalize(vNormal), -uLightDirection), 0.0);
#if SHADOW_TAPS > 0
    lit *= 1.0 - uShadowStrength * (1.0 - Visibility(lit));
#endif
    outColor = vec4(base.rgb * (uAmbient + uLightColor * lit), base.a);
}
)";

// The version directive has to come before everything else, so the define is put between it and
// the shared body. With 0 taps the shadow uniforms are not declared at all; 1 gives a single
// lookup, and a higher number gives the fixed loop of four, each 0.75 texels off centre on both
// axes. If three of those four are lit, visibility is 0.75, and a strength of 0.8 scales the
// direct light by 1 - 0.8 * 0.25 = 0.8. Ambient light is not darkened.
std::string LitFragment(int shadowTaps) {
    return "#version 330 core\n#define SHADOW_TAPS " + std::to_string(shadowTaps) + "\n" + kFragment;
}

// Depth only: the shadow map keeps the nearest caster's depth.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
}
)";

// Nothing to compute here: the depth is written by the fixed part of the pipeline.
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// The interleaved layout of the vertex buffer: eight floats, 32 bytes, with the normal at byte 12
// and the uv at 24. Upload takes its stride and offsets from this struct.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
};

}  // namespace

// Needs a current GL context, as the programs and the buffer are made here. The strings from
// LitFragment live only until each program's constructor returns.
MeshPass::MeshPass()
    : unshadowed_(kVertex, LitFragment(0).c_str()),
      hardShadowed_(kVertex, LitFragment(1).c_str()),
      softShadowed_(kVertex, LitFragment(4).c_str()),
      depthProgram_(kDepthVertex, kDepthFragment) {
    glGenBuffers(1, &instanceBuffer_);
    // The callback captures `this`, which holds because the class can be neither copied nor moved.
    destroyed_ = engine::Mesh::destroyed().Subscribe([this](std::uint64_t id) { Forget(id); });
}

MeshPass::~MeshPass() {
    for (auto& [id, gpu] : meshes_) Free(gpu);
    glDeleteBuffers(1, &instanceBuffer_);
}

// GpuMesh holds bare GL names and has no destructor, so erasing an entry without calling this
// would leak its buffers.
void MeshPass::Free(GpuMesh& gpu) {
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vertices);
    glDeleteBuffers(1, &gpu.indices);
}

// A mesh that was never drawn has no entry, so an unknown id is normal.
void MeshPass::Forget(std::uint64_t meshId) {
    auto it = meshes_.find(meshId);
    if (it == meshes_.end()) return;
    Free(it->second);
    meshes_.erase(it);
}

// Returns the mesh's buffers, building them on the first call. The reference survives later
// insertions into the map, but not a Forget of the same mesh.
MeshPass::GpuMesh& MeshPass::Upload(const engine::Mesh& mesh) {
    auto [it, added] = meshes_.try_emplace(mesh.id());
    GpuMesh& gpu = it->second;
    // A known id returns at once, so changes made to the mesh's data under that id after its first
    // draw do not reach the GPU.
    if (!added) return gpu;
    std::vector<Vertex> vertices(mesh.positions.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const auto& p = mesh.positions[i];
        // Short arrays are filled up: with four positions and two normals, the last two vertices
        // get the up vector. Missing uvs become zero.
        const auto n = i < mesh.normals.size() ? mesh.normals[i] : engine::Vector3::up();
        const auto uv = i < mesh.uvs.size() ? mesh.uvs[i] : engine::Vector2{};
        vertices[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}};
    }
    glGenVertexArrays(1, &gpu.vao);
    glBindVertexArray(gpu.vao);
    glGenBuffers(1, &gpu.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    // Each pointer call records the array buffer bound at that moment, so attributes 0 to 2 stay
    // on this mesh's vertices when the instance buffer is bound later.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glGenBuffers(1, &gpu.indices);
    // The vertex array remembers this binding, so it must be made while that array is bound and
    // not be undone before the array is released.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // A divisor of 1 moves these attributes on once per instance. Their pointers are left to
    // PointInstances, because they differ for each batch.
    for (GLuint location = 3; location <= 8; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    glBindVertexArray(0);
    return gpu;
}

// Base-instance drawing needs GL 4.2, so each batch points the instance attributes at its run.
void MeshPass::PointInstances(std::uint32_t first) {
    // Expects the mesh's vertex array and the instance buffer to be bound. An instance is 24
    // floats, 96 bytes, so for `first` = 10 the base is 960, the third model column starts at 992,
    // the colour at 1024 and the uv transform at 1040.
    const std::size_t base = first * sizeof(MeshInstance);
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<void*>(base + offsetof(MeshInstance, model) + column * 4 * sizeof(float)));
    }
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          reinterpret_cast<void*>(base + offsetof(MeshInstance, color)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          reinterpret_cast<void*>(base + offsetof(MeshInstance, uvTransform)));
}

// Replaces the whole buffer, so a batch's `first` is only meaningful for the list uploaded last.
// Leaves the instance buffer bound.
void MeshPass::UploadInstances(const MeshDrawList& list) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.instances.size() * sizeof(MeshInstance)),
                 list.instances.data(), GL_STREAM_DRAW);
}

// Casters beyond the sun's box cannot shadow anything drawn: only those near it are drawn into
// the map, as the vertex work of a software renderer runs on one thread.
void MeshPass::CollectCasters(const MeshDrawList& list, const engine::Matrix4x4& lightViewProjection) {
    constexpr float kReach = 1.25f;  // clip units: a quarter of the box beyond its edge, for tall casters
    // Clearing keeps the capacity, so the copy rarely allocates once the lists have grown.
    casters_.instances.clear();
    casters_.batches.clear();
    for (const MeshBatch& batch : list.batches) {
        if (batch.transparent || !batch.castsShadows) continue;
        // Kept instances are packed together, so the batch needs a new start: if 3 are already
        // kept and 2 of this batch's 5 pass, it becomes first 3, count 2.
        const auto first = static_cast<std::uint32_t>(casters_.instances.size());
        for (std::uint32_t i = batch.first; i < batch.first + batch.count; ++i) {
            const auto& m = list.instances[i].model;
            // Elements 12 to 14 are the translation, so the instance's origin is tested and not
            // its extent. There is no perspective divide, which suits the parallel projection of a
            // directional light. An origin at x = 1.2 is kept and one at 1.3 is left out; depth is
            // not tested.
            const engine::Vector3 at = lightViewProjection.MultiplyPoint3x4({m[12], m[13], m[14]});
            if (std::abs(at.x) <= kReach && std::abs(at.y) <= kReach) casters_.instances.push_back(list.instances[i]);
        }
        const auto count = static_cast<std::uint32_t>(casters_.instances.size()) - first;
        if (count > 0) casters_.batches.push_back({batch.mesh, batch.material, first, count, false, true});
    }
}

// Binds no framebuffer, sets no viewport and clears nothing, so the caller has to do all that
// first. When it returns 0, the target is left as it was.
int MeshPass::DrawShadowCasters(const MeshDrawList& list, const engine::Matrix4x4& lightViewProjection) {
    if (!depthProgram_.valid()) return 0;
    CollectCasters(list, lightViewProjection);
    if (casters_.batches.empty()) return 0;
    glUseProgram(depthProgram_.id());
    glUniformMatrix4fv(depthProgram_.Uniform("uLightViewProjection"), 1, GL_FALSE, lightViewProjection.m.data());
    UploadInstances(casters_);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Pushes the stored depth back along steep slopes, where a fixed bias would not reach.
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The offset is 1.5 times the triangle's depth slope plus 2 of the smallest depth steps: a
    // slope of 0.01 per pixel adds 0.015 and those two steps.
    glPolygonOffset(1.5f, 2.0f);
    int calls = 0;
    for (const MeshBatch& batch : casters_.batches) {
        // Upload unbinds the vertex array after building a new mesh, so the bind has to follow it.
        GpuMesh& gpu = Upload(*batch.mesh);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        PointInstances(batch.first);
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(batch.count));
        ++calls;
    }
    // Left on, this would also shift the depth of the lit surfaces drawn next.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    return calls;
}

// A shadowed program is chosen only when `shadows` is not null, and SetLight relies on that when
// it reads the map.
const GlProgram& MeshPass::LitProgram(const SceneLight& light, const ShadowSampling* shadows) const {
    if (!shadows || light.shadowStrength <= 0) return unshadowed_;
    return light.softShadows ? softShadowed_ : hardShadowed_;
}

// Uniform calls act on the program in use, so `program` must already be current.
void MeshPass::SetLight(const GlProgram& program, const SceneLight& light, const ShadowSampling* shadows) {
    const engine::Vector3 d = light.direction.normalized();
    glUniform3f(program.Uniform("uLightDirection"), d.x, d.y, d.z);
    glUniform3f(program.Uniform("uLightColor"), light.color.r, light.color.g, light.color.b);
    glUniform3f(program.Uniform("uAmbient"), light.ambient.r, light.ambient.g, light.ambient.b);
    glUniform1i(program.Uniform("uTexture"), 0);
    // LitProgram returns a reference to a member, so comparing addresses tells the variants apart.
    // Beyond this point `shadows` is not null.
    if (&program == &unshadowed_) return;
    glUniform1i(program.Uniform("uShadowMap"), 1);
    glUniform1f(program.Uniform("uShadowStrength"), light.shadowStrength);
    // One texel in texture coordinates, the unit of the four-lookup offsets.
    glUniform1f(program.Uniform("uShadowTexel"), 1.0f / static_cast<float>(ShadowMap::kSize));
    glUniformMatrix4fv(program.Uniform("uLightViewProjection"), 1, GL_FALSE, shadows->lightViewProjection.m.data());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows->texture);
    // Draw binds each batch's texture on the active unit, so unit 0 must be active again or those
    // binds would replace the shadow map.
    glActiveTexture(GL_TEXTURE0);
}

int MeshPass::Draw(const MeshDrawList& list, const engine::Matrix4x4& viewProjection, const SceneLight& light,
                   TextureCache& textures, const ShadowSampling* shadows) {
    const GlProgram& program = LitProgram(light, shadows);
    // If the chosen variant is not valid, nothing is drawn; there is no fall back to another one.
    if (!program.valid() || list.batches.empty()) return 0;
    glUseProgram(program.id());
    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m.data());
    SetLight(program, light, shadows);
    UploadInstances(list);
    int calls = 0;
    for (const MeshBatch& batch : list.batches) {
        GpuMesh& gpu = Upload(*batch.mesh);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        PointInstances(batch.first);
        glBindTexture(GL_TEXTURE_2D, textures.Get(batch.material ? batch.material->mainTexture() : nullptr));
        // Both states are set for each batch, so none depends on the one before. Transparent
        // batches leave depth alone, or a near one could hide another drawn after it. The blend
        // function is not set here and must come from the caller.
        if (batch.transparent) {
            glEnable(GL_BLEND);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(batch.count));
        ++calls;
    }
    // Depth clears obey this mask too, so leaving it off after a transparent batch would stop the
    // next clear from working.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return calls;
}

}  // namespace render
