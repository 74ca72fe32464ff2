#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/Matrix4x4.h"

namespace engine {
class Camera;
class Material;
class Mesh;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

namespace render {

/// What the lit shader needs of one drawn renderer.
struct MeshInstance {
    std::array<float, 16> model;
    std::array<float, 4> color;
    /// Texture scale (xy) and offset (zw).
    std::array<float, 4> uvTransform;
};

/// Consecutive instances drawn with one call.
struct MeshBatch {
    const engine::Mesh* mesh = nullptr;
    const engine::Material* material = nullptr;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    bool transparent = false;
    bool castsShadows = true;
};

/// A frame's meshes: opaque batches grouped by mesh and material (those that cast shadows first),
/// then transparent ones from the farthest to the nearest.
struct MeshDrawList {
    std::vector<MeshInstance> instances;
    std::vector<MeshBatch> batches;
};

/// Turns the enabled mesh renderers into instanced batches, and the live particles into one more
/// opaque batch of balls, each of its particle's colour and size. Keeps its buffers between frames.
class MeshBatcher {
public:
    const MeshDrawList& Prepare(const std::vector<engine::MeshRenderer*>& renderers, const engine::Camera& camera,
                                const std::vector<engine::ParticleSystem*>& particles = {});

private:
    struct Item {
        const engine::Mesh* mesh;
        const engine::Material* material;
        float depth;
        std::uint32_t renderer;
    };
    void EmitParticles(const std::vector<engine::ParticleSystem*>& systems);
    void Emit(const std::vector<Item>& items, bool transparent, bool castsShadows);

    std::vector<Item> opaque_;
    std::vector<Item> unshadowed_;
    std::vector<Item> transparent_;
    std::vector<engine::Matrix4x4> models_;
    MeshDrawList list_;
};

}  // namespace render
