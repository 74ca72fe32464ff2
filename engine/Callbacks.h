#pragma once

#include <functional>
#include <vector>

#include "engine/Object.h"

namespace engine {

/// A list of calls configured in the scene and invoked as one. A call bound to an object is
/// skipped once that object is destroyed.
class Callbacks {
public:
    void Add(std::function<void()> call) { calls_.push_back({std::move(call), nullptr}); }
    void Add(const Object& target, std::function<void()> call) {
        calls_.push_back({std::move(call), target.lifeToken()});
    }
    void Invoke() const {
        auto calls = calls_;  // a call may change the list
        for (auto& entry : calls) {
            if (!entry.target || entry.target->alive) entry.call();
        }
    }
    std::size_t size() const { return calls_.size(); }
    bool empty() const { return calls_.empty(); }
    void Clear() { calls_.clear(); }

private:
    struct Entry {
        std::function<void()> call;
        std::shared_ptr<const LifeToken> target;
    };
    std::vector<Entry> calls_;
};

}  // namespace engine
