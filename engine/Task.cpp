#include "engine/Task.h"

#include "engine/Engine.h"

namespace engine::detail {

void RunOnMainThread(std::function<void()> fn) {
    Engine* engine = Engine::Current();
    if (!engine || engine->IsMainThread()) {
        fn();
    } else {
        engine->Post(std::move(fn));
    }
}

}  // namespace engine::detail
