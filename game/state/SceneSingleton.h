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
        // Re-entrant: T's Awake may itself ask for the instance while it is being created.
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

    /// T's full name with dots between its scopes ("outpost.SaveSystem").
    static std::string TypeName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                    std::free);
        std::string full = status == 0 && name ? std::string(name.get()) : std::string(typeid(T).name());
        std::string dotted;
        for (std::size_t i = 0; i < full.size(); ++i) {
            const bool scope = full.compare(i, 2, "::") == 0;
            dotted += scope ? '.' : full[i];
            i += scope ? 1 : 0;
        }
        return dotted;
    }

private:
    static inline std::recursive_mutex m_Lock;
    static inline engine::Handle<T> m_Instance;
};

}  // namespace outpost
