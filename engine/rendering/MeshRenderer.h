#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Mesh.h"

namespace engine {

/// Draws a mesh with a material at its object's transform. Disabling it (or its object) hides
/// it; a renderer with no material is drawn in plain white.
class MeshRenderer : public Component {
public:
    PrimitiveType primitive = PrimitiveType::Cube;
    /// A mesh file under the assets folder; takes the place of `primitive` when set.
    std::string meshFile;
    /// Whether the mesh darkens what lies behind it from the sun; ground and decals do not.
    bool castShadows = true;

    const Mesh& mesh() const;

    /// The material renderers share (set in the scene). At run time give another one with
    /// `SetSharedMaterial`, which also drops this renderer's own copy.
    Material* sharedMaterial = nullptr;
    void SetSharedMaterial(Material* material) {
        sharedMaterial = material;
        instance_.reset();
    }
    /// This renderer's own copy of its shared material, made on first use; changing it changes
    /// no other renderer.
    Material& material();
    /// What is drawn: the own copy of the current shared material when there is one, else the
    /// shared material (may be null).
    const Material* drawnMaterial() const { return instance_ && instanceOf_ == sharedMaterial ? instance_.get() : sharedMaterial; }

    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<Material> instance_;
    const Material* instanceOf_ = nullptr;
    std::size_t listSlot_ = 0;
};

}  // namespace engine
