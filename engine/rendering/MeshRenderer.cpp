#include "engine/rendering/MeshRenderer.h"

#include "engine/rendering/RenderLists.h"

namespace engine {

const Mesh& MeshRenderer::mesh() const {
    if (meshFile.empty()) return Mesh::Builtin(primitive);
    return Engine::Current()->assets().Get<Mesh>(meshFile);
}

void MeshRenderer::SetSharedMaterial(Material* material) {
    sharedMaterial_ = material;
    instance_.reset();
}

Material& MeshRenderer::material() {
    if (!instance_) {
        instance_ = std::make_unique<Material>(sharedMaterial_ ? *sharedMaterial_ : Material());
        instance_->SetName(instance_->name() + " (Instance)");
    }
    return *instance_;
}

void MeshRenderer::OnEnable() {
    auto& list = RenderLists::Of(*Engine::Current()).meshRenderers;
    listSlot_ = list.size();
    list.push_back(this);
}

void MeshRenderer::OnDisable() {
    auto& list = RenderLists::Of(*Engine::Current()).meshRenderers;
    MeshRenderer* last = list.back();
    list[listSlot_] = last;
    last->listSlot_ = listSlot_;
    list.pop_back();
}

}  // namespace engine
