#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/Component.h"
#include "engine/FindObjects.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

namespace outpost {

/// Base of a component type with one scene-wide instance, found or created on first use.
/// The instance dies with its scene; the next lookup finds or makes a new one.
template <class T>
class SceneSingleton : public engine::Component {
public:
    static T* Instance() {
        std::lock_guard lock(m_Lock);
        if (!m_Instance) {
            T* found = engine::FindObjectOfType<T>();
            if (!found) {
                auto& object = engine::GameObject::Create(TypeName() + " (Singleton)");
                found = &object.template AddComponent<T>();
            }
            m_Instance = found;
        }
        return m_Instance.get();
    }

    static std::string TypeName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                    std::free);
        return status == 0 && name ? std::string(name.get()) : std::string(typeid(T).name());
    }

private:
    static inline std::mutex m_Lock;
    static inline engine::Handle<T> m_Instance;
};

}  // namespace outpost
