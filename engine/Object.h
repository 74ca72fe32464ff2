#pragma once

#include <cstdint>
#include <memory>

namespace engine {

/// Shared by an object and every handle to it; cleared when the object is destroyed.
struct LifeToken {
    bool alive = true;
};

/// Base of everything the scene owns. Not copyable; identity is the address and `instanceId`.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint64_t instanceId() const { return id_; }
    const std::shared_ptr<const LifeToken>& lifeToken() const { return token_; }

private:
    std::shared_ptr<const LifeToken> token_;
    std::uint64_t id_;
};

}  // namespace engine
