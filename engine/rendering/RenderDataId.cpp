#include "engine/rendering/RenderDataId.h"

#include <atomic>
#include <cassert>

#include "engine/Engine.h"

namespace engine::detail {
namespace {
// Constant-initialised, so data made during static initialisation may take ids too.
std::atomic<std::uint64_t> lastRenderDataId{0};
}  // namespace

std::uint64_t NextRenderDataId() { return lastRenderDataId.fetch_add(1, std::memory_order_relaxed) + 1; }

void CheckRenderDataEndsOnMainThread() {
    [[maybe_unused]] const Engine* engine = Engine::Current();
    assert((!engine || engine->IsMainThread()) && "textures and meshes end on the main thread");
}

}  // namespace engine::detail
