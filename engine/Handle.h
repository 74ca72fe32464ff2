#pragma once

#include <memory>

#include "engine/Object.h"

namespace engine {

/// A weak reference to a scene object or component: `get()` is null once the target is destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* target) : target_(target), token_(target ? target->lifeToken() : nullptr) {}  // NOLINT
    Handle(T& target) : Handle(&target) {}                                                  // NOLINT

    T* get() const { return token_ && token_->alive ? target_ : nullptr; }
    bool valid() const { return get() != nullptr; }
    explicit operator bool() const { return valid(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    void reset() { *this = Handle(); }
    bool operator==(const Handle& other) const { return get() == other.get(); }

private:
    T* target_ = nullptr;
    std::shared_ptr<const LifeToken> token_;
};

}  // namespace engine
