/*
 * Answers identifier requests from one process-wide settings record guarded by a mutex. A request
 * is checked at once, then its callback is posted to the engine in a shared pointer, and each
 * answer posts the next until the count runs out.
 */
#include "engine/AdvertisingIdentifier.h"

#include <memory>
#include <mutex>

#include "engine/Engine.h"

namespace engine {
namespace {

std::mutex settingsMutex;
AdvertisingIdentifier::Settings& settings() {
    static AdvertisingIdentifier::Settings current;
    return current;
}

void AnswerInNextFrame(Engine& engine, std::shared_ptr<AdvertisingIdentifier::Callback> callback, int answersLeft) {
    engine.Post([&engine, callback, answersLeft] {
        // This is a copy and the lock is already released, so the callback may itself call
        // Configure.
        const auto now = AdvertisingIdentifier::Current();
        if (now.limitAdTracking) (*callback)("00000000-0000-0000-0000-000000000000", false, "");
        else (*callback)(now.identifier, true, "");
        // Posted from inside the drain, so the next answer comes a frame later.
        if (answersLeft > 1) AnswerInNextFrame(engine, callback, answersLeft - 1);
    });
}

}  // namespace

bool AdvertisingIdentifier::RequestAsync(Callback callback) {
    Engine* engine = Engine::Current();
    const Settings now = Current();
    if (!engine || !now.supported || !callback) return false;
    // The number of answers is fixed here, unlike their content; a count of 0 still gives one.
    AnswerInNextFrame(*engine, std::make_shared<Callback>(std::move(callback)), now.answersPerRequest);
    return true;
}

void AdvertisingIdentifier::Configure(Settings replacement) {
    std::lock_guard lock(settingsMutex);
    settings() = std::move(replacement);
}

AdvertisingIdentifier::Settings AdvertisingIdentifier::Current() {
    std::lock_guard lock(settingsMutex);
    return settings();
}

}  // namespace engine
