/*
 * Finds, creates and removes scene objects by name.
 */
#include "framework/utility/NativeProxyUtility.h"

namespace Talvik::Utility {

engine::GameObject& NativeProxyUtility::GetOrAddObject(std::string_view objectName) {
    if (engine::GameObject* found = engine::GameObject::Find(objectName)) return *found;
    engine::GameObject& created = engine::GameObject::Create(std::string(objectName));
    // Applied only to objects created here; one found by name is returned as it is.
    engine::DontDestroyOnLoad(created);
    return created;
}

void NativeProxyUtility::RemoveReceiver(std::string_view objectName) {
    engine::GameObject* object = engine::GameObject::Find(objectName);
    if (!object) return;
    // Destruction waits until the end of the frame, so without the rename Find could still return
    // this dying object.
    object->SetName(std::string(objectName) + " (removed)");
    engine::Destroy(*object);
}

}  // namespace Talvik::Utility
