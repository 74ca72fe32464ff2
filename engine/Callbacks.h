#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/ListenerList.h"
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

/// A list of calls configured in the scene and invoked as one, with the rules of `ListenerList`:
/// a call added during `Invoke` first runs at the next one, calls cleared during it are not
/// made, and a call that throws is logged while the others still run. A call bound to an object
/// is skipped once that object is destroyed.
class Callbacks {
public:
    Callbacks() = default;
    Callbacks(const Callbacks&) = delete;
    Callbacks& operator=(const Callbacks&) = delete;

    void Add(std::function<void()> call) { list_->Add(std::move(call)); }
    void Add(const Object& target, std::function<void()> call) { list_->Add(Bound(target, std::move(call))); }
    /// A call that a document configured; skipped once `target` is destroyed.
    void Add(const Object& target, std::function<void()> call, CallBinding binding) {
        list_->Add(Bound(target, std::move(call)));
        bindings_.push_back(std::make_shared<const CallBinding>(std::move(binding)));
    }
    void Invoke() const {
        auto list = list_;  // a call may destroy these callbacks
        list->Raise();
    }
    std::size_t size() const { return list_->Count(); }
    bool empty() const { return size() == 0; }
    void Clear() {
        list_->Clear();
        bindings_.clear();
    }
    /// The document bindings of the calls, in call order; calls added by code have none.
    std::vector<const CallBinding*> bindings() const {
        std::vector<const CallBinding*> out;
        for (auto& binding : bindings_) out.push_back(binding.get());
        return out;
    }

private:
    using List = ListenerList<void()>;

    static std::function<void()> Bound(const Object& target, std::function<void()> call) {
        return [alive = Handle<const Object>(&target), call = std::move(call)] {
            if (alive) call();
        };
    }

    std::shared_ptr<List> list_ = std::make_shared<List>("a callback list");
    std::vector<std::shared_ptr<const CallBinding>> bindings_;
};

}  // namespace engine
