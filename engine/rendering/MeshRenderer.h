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

    const Mesh& mesh() const;

    Material* sharedMaterial() const { return sharedMaterial_; }
    /// Also drops this renderer's own copy, so the shared one shows again.
    void SetSharedMaterial(Material* material);
    /// This renderer's own copy of its material, made from the shared one on first use; changing
    /// it changes no other renderer.
    Material& material();
    /// What is drawn: the own copy when there is one, else the shared material (may be null).
    const Material* drawnMaterial() const { return instance_ ? instance_.get() : sharedMaterial_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    Material* sharedMaterial_ = nullptr;
    std::unique_ptr<Material> instance_;
    std::size_t listSlot_ = 0;
};

}  // namespace engine
