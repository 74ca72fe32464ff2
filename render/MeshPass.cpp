#include "render/MeshPass.h"

#include <cstddef>
#include <vector>

#include "engine/rendering/Material.h"
#include "engine/rendering/Mesh.h"
#include "render/TextureCache.h"

namespace render {
namespace {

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
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    gl_Position = uViewProjection * model * vec4(aPosition, 1.0);
    // The cofactor matrix keeps normals square to scaled surfaces, without an inverse per vertex.
    mat3 m = mat3(model);
    vNormal = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1])) * aNormal;
    vUv = aUv * iUvTransform.xy + iUvTransform.zw;
    vColor = iColor;
}
)";

const char* kFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 outColor;
void main() {
    vec4 base = vColor * texture(uTexture, vUv);
    float lit = max(dot(normalize(vNormal), -uLightDirection), 0.0);
    outColor = vec4(base.rgb * (uAmbient + uLightColor * lit), base.a);
}
)";

struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
};

}  // namespace

MeshPass::MeshPass() : program_(kVertex, kFragment) {
    glGenBuffers(1, &instanceBuffer_);
    destroyed_ = engine::Mesh::destroyed().Subscribe([this](std::uint64_t id) { Forget(id); });
}

MeshPass::~MeshPass() {
    for (auto& [id, gpu] : meshes_) Free(gpu);
    glDeleteBuffers(1, &instanceBuffer_);
}

void MeshPass::Free(GpuMesh& gpu) {
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vertices);
    glDeleteBuffers(1, &gpu.indices);
}

void MeshPass::Forget(std::uint64_t meshId) {
    auto it = meshes_.find(meshId);
    if (it == meshes_.end()) return;
    Free(it->second);
    meshes_.erase(it);
}

MeshPass::GpuMesh& MeshPass::Upload(const engine::Mesh& mesh) {
    auto [it, added] = meshes_.try_emplace(mesh.id());
    GpuMesh& gpu = it->second;
    if (!added) return gpu;
    std::vector<Vertex> vertices(mesh.positions.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const auto& p = mesh.positions[i];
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
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glGenBuffers(1, &gpu.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (GLuint location = 3; location <= 8; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    glBindVertexArray(0);
    return gpu;
}

// Base-instance drawing needs GL 4.2, so each batch points the instance attributes at its run.
void MeshPass::PointInstances(std::uint32_t first) {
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

int MeshPass::Draw(const MeshDrawList& list, const engine::Matrix4x4& viewProjection, const SceneLight& light,
                   TextureCache& textures) {
    if (!program_.valid() || list.batches.empty()) return 0;
    glUseProgram(program_.id());
    glUniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m.data());
    const engine::Vector3 d = light.direction.normalized();
    glUniform3f(program_.Uniform("uLightDirection"), d.x, d.y, d.z);
    glUniform3f(program_.Uniform("uLightColor"), light.color.r, light.color.g, light.color.b);
    glUniform3f(program_.Uniform("uAmbient"), light.ambient.r, light.ambient.g, light.ambient.b);
    glUniform1i(program_.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.instances.size() * sizeof(MeshInstance)),
                 list.instances.data(), GL_STREAM_DRAW);
    int calls = 0;
    for (const MeshBatch& batch : list.batches) {
        GpuMesh& gpu = Upload(*batch.mesh);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        PointInstances(batch.first);
        glBindTexture(GL_TEXTURE_2D, textures.Get(batch.material ? batch.material->mainTexture() : nullptr));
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
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return calls;
}

}  // namespace render
