#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/Object.h"

namespace engine {

class GameObject;

/// How a call was set in a document (target object, component type, method, constant argument),
/// kept so that the list can be written back.
struct CallBinding {
    Handle<GameObject> target;
    std::string component;
    std::string method;
    std::string argument;  ///< JSON text of the constant argument; empty when the method takes none
};

/// A list of calls configured in the scene and invoked as one. A call bound to an object is
/// skipped once that object is destroyed.
class Callbacks {
public:
    void Add(std::function<void()> call) { calls_.push_back({std::move(call), {}, nullptr}); }
    void Add(const Object& target, std::function<void()> call) {
        calls_.push_back({std::move(call), Handle<const Object>(&target), nullptr});
    }
    /// A call that a document configured; skipped once `target` is destroyed.
    void Add(const Object& target, std::function<void()> call, CallBinding binding) {
        calls_.push_back({std::move(call), Handle<const Object>(&target), std::make_shared<const CallBinding>(std::move(binding))});
    }
    void Invoke() const {
        auto calls = calls_;  // a call may change the list
        for (auto& entry : calls) {
            if (!entry.target.bound() || entry.target) entry.call();
        }
    }
    std::size_t size() const { return calls_.size(); }
    bool empty() const { return calls_.empty(); }
    void Clear() { calls_.clear(); }
    /// The document bindings of the calls, in call order; calls added by code have none.
    std::vector<const CallBinding*> bindings() const {
        std::vector<const CallBinding*> out;
        for (auto& entry : calls_) {
            if (entry.binding) out.push_back(entry.binding.get());
        }
        return out;
    }

private:
    struct Entry {
        std::function<void()> call;
        Handle<const Object> target;  // unbound: the call has no target
        std::shared_ptr<const CallBinding> binding;
    };
    std::vector<Entry> calls_;
};

}  // namespace engine
