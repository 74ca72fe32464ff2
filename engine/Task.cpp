#include "engine/Task.h"

#include <string>
#include <system_error>

#include "engine/Debug.h"
#include "engine/Engine.h"

namespace engine::detail {
namespace {

Engine* EngineOf(std::uint64_t generation) {
    Engine* engine = Engine::Current();
    return engine && engine->generation() == generation ? engine : nullptr;
}

}  // namespace

std::uint64_t CurrentGeneration() {
    Engine* engine = Engine::Current();
    return engine ? engine->generation() : 0;
}

void ContinueOnMainThread(std::uint64_t generation, std::function<void()> fn) {
    Engine* engine = EngineOf(generation);
    if (!engine) return;
    // Resuming inside the completer (SetResult, a frame's destructor) would run the awaiter in
    // the middle of someone else's work.
    if (engine->IsMainThread()) {
        engine->Defer(std::move(fn));
    } else {
        engine->Post(std::move(fn));
    }
}

void PostToMainThread(std::uint64_t generation, std::function<void()> fn) {
    if (Engine* engine = EngineOf(generation)) engine->Post(std::move(fn));
}

void ReportUnobserved(const std::exception_ptr& error) {
    Debug::LogError("A task threw and nothing awaited it: " + Debug::Describe(error));
}

std::exception_ptr Abandoned(const char* why) {
    return std::make_exception_ptr(
        std::system_error(std::make_error_code(std::errc::operation_canceled), why ? why : "task abandoned"));
}

void TaskLink::Resume() {
    if (!frame) return;
    if (owner.bound() && !owner) {
        Abandon("task owner destroyed");
        return;
    }
    frame.resume();
}

void TaskLink::Abandon(const char* why) {
    if (!frame) return;
    abandonedBecause = why;
    std::exchange(frame, {}).destroy();
}

void AdoptTask(std::shared_ptr<TaskLink> link) {
    // A task started off the main thread, or with no engine, owns itself as it always did.
    Engine* engine = Engine::Current();
    if (engine && engine->IsMainThread()) engine->routines().AdoptTask(std::move(link));
}

}  // namespace engine::detail
