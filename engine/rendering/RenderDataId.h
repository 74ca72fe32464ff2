#pragma once

#include <cstdint>
#include <utility>

#include "engine/EventChannel.h"

namespace engine {

namespace detail {
/// The next id for any texture or mesh: from 1 up, never handed out twice in a process; safe
/// on any thread.
std::uint64_t NextRenderDataId();
/// Asserts that data ends on the running engine's main thread, where its listeners run.
void CheckRenderDataEndsOnMainThread();
}  // namespace detail

/// The identity a renderer keys its GPU copy of one texture or mesh (`Data`) by: unique in the
/// process and never reused, so data made where freed data lived is never taken for it.
///
/// A copy is other data and gets an id of its own; the target of a move takes the id over (it
/// holds the same contents) and the moved-from object gets a fresh one. When the contents an id
/// stands for end (the object is destroyed or assigned over), `ended` is raised with that id.
/// Ids may be taken on any thread (data decoded from a download, say), but data must end on the
/// main thread: the listeners (the renderer freeing GL objects) run where it ends.
template <class Data>
class RenderDataId {
public:
    RenderDataId() : value_(Take()) {}
    RenderDataId(const RenderDataId&) : value_(Take()) {}
    RenderDataId(RenderDataId&& other) noexcept : value_(std::exchange(other.value_, Take())) {}
    RenderDataId& operator=(const RenderDataId& other) {
        if (this != &other) End(std::exchange(value_, Take()));
        return *this;
    }
    RenderDataId& operator=(RenderDataId&& other) noexcept {
        if (this != &other) End(std::exchange(value_, std::exchange(other.value_, Take())));
        return *this;
    }
    ~RenderDataId() { End(value_); }

    std::uint64_t value() const { return value_; }

    /// Raised on the main thread with the id of contents that have just ended.
    static EventChannel<std::uint64_t>& ended() {
        static EventChannel<std::uint64_t> channel("RenderDataEnded");
        return channel;
    }

private:
    static std::uint64_t Take() {
        // Made before any data holding an id, so it outlives data kept in statics too.
        ended();
        return detail::NextRenderDataId();
    }
    static void End(std::uint64_t id) {
        detail::CheckRenderDataEndsOnMainThread();
        ended().Raise(id);
    }

    std::uint64_t value_;
};

}  // namespace engine
