#include "render/MeshBatcher.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/physics/DrawnPoses.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/MeshRenderer.h"

namespace render {

const MeshDrawList& MeshBatcher::Prepare(const std::vector<engine::MeshRenderer*>& renderers,
                                         const engine::Camera& camera,
                                         const std::vector<engine::ParticleSystem*>& particles) {
    opaque_.clear();
    unshadowed_.clear();
    transparent_.clear();
    models_.resize(renderers.size());
    list_.instances.clear();
    list_.batches.clear();
    const engine::Vector3 eye = camera.transform().position();
    const engine::Vector3 forward = camera.transform().forward();
    const engine::DrawnPoses drawn = engine::DrawnPoses::Current();
    for (std::uint32_t i = 0; i < renderers.size(); ++i) {
        const engine::MeshRenderer& r = *renderers[i];
        const engine::Mesh& mesh = r.mesh();
        if (mesh.empty()) continue;
        const engine::Transform& t = r.transform();
        const engine::Vector3 position = t.position();
        // The transform's own map: a stretched parent above a turned child shears the mesh, as it
        // does the points physics and game code place. A moving body is drawn between its last
        // two physics poses, so physics at its own rate does not judder at the frame rate.
        models_[i] = drawn.LocalToWorld(t);
        const engine::Material* material = r.drawnMaterial();
        const float depth = engine::Vector3::Dot(position - eye, forward);
        // Few renderers cast no shadows (the ground, decals): a list of their own keeps the common
        // sort as cheap as it was.
        auto& list = material && material->transparent ? transparent_ : r.castShadows ? opaque_ : unshadowed_;
        list.push_back({&mesh, material, depth, i});
    }
    const auto byMeshAndMaterial = [](const Item& a, const Item& b) {
        return a.mesh != b.mesh ? a.mesh < b.mesh : a.material < b.material;
    };
    std::sort(opaque_.begin(), opaque_.end(), byMeshAndMaterial);
    std::sort(unshadowed_.begin(), unshadowed_.end(), byMeshAndMaterial);
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const Item& a, const Item& b) { return a.depth > b.depth; });
    Emit(opaque_, false, true);
    Emit(unshadowed_, false, false);
    EmitParticles(particles);
    Emit(transparent_, true, false);
    return list_;
}

void MeshBatcher::EmitParticles(const std::vector<engine::ParticleSystem*>& systems) {
    const engine::Mesh& ball = engine::Mesh::Builtin(engine::PrimitiveType::Sphere);
    const auto first = static_cast<std::uint32_t>(list_.instances.size());
    MeshInstance instance;
    instance.uvTransform = {1, 1, 0, 0};
    for (const engine::ParticleSystem* system : systems) {
        for (const auto& p : system->particles()) {
            instance.model = engine::Matrix4x4::TRS(p.position, engine::Quaternion::identity(),
                                                    engine::Vector3::one() * p.size)
                                 .m;
            instance.color = {p.color.r, p.color.g, p.color.b, p.color.a};
            list_.instances.push_back(instance);
        }
    }
    const auto count = static_cast<std::uint32_t>(list_.instances.size()) - first;
    // Sparks and smoke are too small and short-lived to be worth a shadow.
    if (count > 0) list_.batches.push_back({&ball, nullptr, first, count, false, false});
}

void MeshBatcher::Emit(const std::vector<Item>& items, bool transparent, bool castsShadows) {
    MeshInstance instance;
    const std::size_t firstBatch = list_.batches.size();
    for (const Item& item : items) {
        MeshBatch* last = list_.batches.size() == firstBatch ? nullptr : &list_.batches.back();
        if (!last || last->mesh != item.mesh || last->material != item.material) {
            list_.batches.push_back({item.mesh, item.material, static_cast<std::uint32_t>(list_.instances.size()), 0,
                                     transparent, castsShadows});
            last = &list_.batches.back();
            // Material properties are looked up by name: once per batch, not per instance.
            const engine::Color c = item.material ? item.material->color() : engine::Color::white();
            const engine::Vector2 scale = item.material ? item.material->mainTextureScale() : engine::Vector2::one();
            const engine::Vector2 offset = item.material ? item.material->mainTextureOffset() : engine::Vector2{};
            instance.color = {c.r, c.g, c.b, c.a};
            instance.uvTransform = {scale.x, scale.y, offset.x, offset.y};
        }
        ++last->count;
        instance.model = models_[item.renderer].m;
        list_.instances.push_back(instance);
    }
}

}  // namespace render
