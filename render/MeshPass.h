#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>

#include "engine/Color.h"
#include "engine/Matrix4x4.h"
#include "engine/Subscription.h"
#include "render/GlProgram.h"
#include "render/MeshBatcher.h"

namespace render {

class TextureCache;

/// Lighting for a frame: one directional light and the ambient colour.
struct SceneLight {
    engine::Vector3 direction{0.3f, -1, 0.5f};  ///< the way the light travels
    engine::Color color = engine::Color::white();
    engine::Color ambient{0.4f, 0.4f, 0.45f, 1};
    /// 0: the light casts no shadows.
    float shadowStrength = 0;
    bool softShadows = false;
    float shadowDistance = 40;
};

/// A shadow map to darken the lit surfaces with: its depth texture and the world-to-map matrix.
struct ShadowSampling {
    GLuint texture = 0;
    engine::Matrix4x4 lightViewProjection;
};

/// Draws mesh batches instanced with the lit shader, built for the frame's kind of shadows. A mesh's buffers are made the first time
/// it is drawn, keyed by its id, and freed when the mesh is destroyed, so the GL context must be
/// current wherever meshes end while the pass lives.
class MeshPass {
public:
    MeshPass();
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    /// Returns the number of draw calls.
    int Draw(const MeshDrawList& list, const engine::Matrix4x4& viewProjection, const SceneLight& light,
             TextureCache& textures, const ShadowSampling* shadows = nullptr);
    /// Draws the depth of the opaque batches that cast shadows into the bound framebuffer, as
    /// seen through `lightViewProjection`, leaving out instances whose origin lies well beyond
    /// the sun's box; returns the number of draw calls.
    int DrawShadowCasters(const MeshDrawList& list, const engine::Matrix4x4& lightViewProjection);
    /// How many meshes have buffers.
    std::size_t cachedMeshes() const { return meshes_.size(); }

private:
    struct GpuMesh {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei indexCount = 0;
    };
    GpuMesh& Upload(const engine::Mesh& mesh);
    void PointInstances(std::uint32_t first);
    void UploadInstances(const MeshDrawList& list);
    const GlProgram& LitProgram(const SceneLight& light, const ShadowSampling* shadows) const;
    void SetLight(const GlProgram& program, const SceneLight& light, const ShadowSampling* shadows);
    void CollectCasters(const MeshDrawList& list, const engine::Matrix4x4& lightViewProjection);
    void Forget(std::uint64_t meshId);
    static void Free(GpuMesh& gpu);

    // The lit shader without shadows, with one lookup and with four.
    GlProgram unshadowed_;
    GlProgram hardShadowed_;
    GlProgram softShadowed_;
    GlProgram depthProgram_;
    GLuint instanceBuffer_ = 0;
    MeshDrawList casters_;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    engine::Subscription destroyed_;
};

}  // namespace render
