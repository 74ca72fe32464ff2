/*
 * Chooses what a renderer draws and keeps it listed while enabled. A renderer remembers its slot
 * in the engine's list, so removal takes constant time; enabling must come before disabling, and
 * other code must not reorder that list.
 */
#include "engine/rendering/MeshRenderer.h"

#include "engine/documents/ComponentRegistration.h"
#include "engine/documents/EnumRegistration.h"
#include "engine/rendering/RenderLists.h"
#include "engine/rendering/RenderingFieldCodecs.h"

namespace engine {
namespace {
const auto primitives = RegisterEnum<PrimitiveType>("engine::PrimitiveType")
                            .Value("Cube", PrimitiveType::Cube)
                            .Value("Sphere", PrimitiveType::Sphere)
                            .Value("Capsule", PrimitiveType::Capsule)
                            .Value("Cylinder", PrimitiveType::Cylinder)
                            .Value("Plane", PrimitiveType::Plane)
                            .Value("Quad", PrimitiveType::Quad);
const auto registration = RegisterComponent<MeshRenderer>("engine::MeshRenderer")
                              .Field("primitive", &MeshRenderer::primitive)
                              .Field("meshFile", &MeshRenderer::meshFile)
                              .Field("castShadows", &MeshRenderer::castShadows)
                              .Field("sharedMaterial", &MeshRenderer::sharedMaterial);
}  // namespace

const Mesh& MeshRenderer::mesh() const {
    if (meshFile.empty()) return Mesh::Builtin(primitive);
    return Engine::Current()->assets().Get<Mesh>(meshFile);
}

Material& MeshRenderer::material() {
    // The second test catches sharedMaterial being assigned directly, without the setter.
    // Replacing the copy destroys the old one, so references returned earlier become invalid. A
    // null shared material gives a default white copy.
    if (!instance_ || instanceOf_ != sharedMaterial) {
        instance_ = std::make_unique<Material>(sharedMaterial ? *sharedMaterial : Material());
        instance_->SetName(instance_->name() + " (Instance)");
        instanceOf_ = sharedMaterial;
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
    // With [A, B, C], disabling A gives [C, B], and C's slot becomes 0. When this renderer is
    // last, it is written onto itself before the pop.
    list[listSlot_] = last;
    last->listSlot_ = listSlot_;
    list.pop_back();
}

}  // namespace engine
