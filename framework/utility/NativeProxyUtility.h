#pragma once

#include <string>
#include <string_view>

#include "engine/GameObject.h"

namespace Talvik::Utility {

/// The named scene objects that receive the Android side's messages. A receiver survives scene
/// loads until removed.
class NativeProxyUtility {
public:
    /// The receiver component T on the object `objectName`, adding the object or the component
    /// when missing.
    template <class T>
    static T& GetOrAddReceiver(std::string_view objectName) {
        engine::GameObject& object = GetOrAddObject(objectName);
        if (T* receiver = object.GetComponent<T>()) return *receiver;
        return object.AddComponent<T>();
    }
    /// Destroys the object at the end of the frame; it stops answering to its name at once, so a
    /// receiver asked for again in the same frame is a new one.
    static void RemoveReceiver(std::string_view objectName);

private:
    static engine::GameObject& GetOrAddObject(std::string_view objectName);
};

}  // namespace Talvik::Utility
