#include "game/presentation/BillBoardController.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/rendering/Camera.h"

namespace outpost {
namespace {
const auto registration = engine::RegisterComponent<BillBoardController>("outpost::BillBoardController");

engine::GameObject* MainCameraObject() {
    engine::Camera* camera = engine::Camera::main();
    return camera ? &camera->gameObject() : nullptr;
}
}  // namespace

void BillBoardController::Awake() { camTransform = MainCameraObject(); }

void BillBoardController::Update() {
    // A label made before the camera (or one that outlived it) finds the camera there is now.
    if (!camTransform) camTransform = MainCameraObject();
    if (engine::GameObject* camera = camTransform.get())
        transform().SetRotation(camera->transform().rotation() * originalRotation);
}

}  // namespace outpost
