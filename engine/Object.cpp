/*
 * Gives each object an id counted up from 1 and a shared token its destructor marks dead.
 */
#include "engine/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<std::uint64_t> nextId{1};
}

Object::Object() : token_(std::make_shared<LifeToken>()), id_(nextId.fetch_add(1, std::memory_order_relaxed)) {}

Object::~Object() { const_cast<LifeToken&>(*token_).alive = false; }

}  // namespace engine
