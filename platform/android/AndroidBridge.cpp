/*
 * Keeps a process-wide map from Java class names to the objects that answer their static calls.
 * RegisterClass stores an entry under a fresh id and returns a Registration that erases it again
 * when dropped. Messages to the game go to the current engine, and a separate atomic counts live
 * object references.
 */
#include "platform/android/AndroidBridge.h"

#include <atomic>
#include <map>
#include <mutex>

#include "engine/Engine.h"

namespace platform {
namespace {

struct Registered {
    std::shared_ptr<JavaInstance> statics;
    std::uint64_t id;
};

struct Registry {
    std::mutex mutex;
    std::map<std::string, Registered, std::less<>> classes;
    // Starts at 1 because id 0 marks a Registration that holds nothing.
    std::uint64_t nextId = 1;
};

Registry& registry() {
    static Registry r;
    return r;
}

std::atomic<int> liveReferences{0};

}  // namespace

// Zeroing the source's id stops its destructor from removing the class that now belongs to this
// one.
AndroidBridge::Registration::Registration(Registration&& other) noexcept
    : className_(std::move(other.className_)), id_(std::exchange(other.id_, 0)) {}

AndroidBridge::Registration& AndroidBridge::Registration::operator=(Registration&& other) noexcept {
    if (this != &other) {
        // Gives up the class held so far before taking over the other.
        Reset();
        className_ = std::move(other.className_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void AndroidBridge::Registration::Reset() {
    if (id_ == 0) return;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // The id shows whether the entry is still ours: if id 1 was replaced by id 2 under the same
    // name, dropping 1 leaves 2 in place.
    if (auto it = r.classes.find(className_); it != r.classes.end() && it->second.id == id_) r.classes.erase(it);
    id_ = 0;
}

AndroidBridge::Registration AndroidBridge::RegisterClass(std::string className, std::shared_ptr<JavaInstance> statics) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const std::uint64_t id = r.nextId++;
    r.classes[className] = Registered{std::move(statics), id};
    return Registration(std::move(className), id);
}

std::shared_ptr<JavaInstance> AndroidBridge::FindClass(std::string_view className) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.classes.find(className);
    // The caller shares ownership, so the object outlives a later removal of the class.
    return it == r.classes.end() ? nullptr : it->second.statics;
}

void AndroidBridge::SendMessage(std::string objectName, std::string method, std::string argument) {
    if (engine::Engine* engine = engine::Engine::Current())
        engine->SendMessage(std::move(objectName), std::move(method), std::move(argument));
}

int AndroidBridge::LiveReferences() { return liveReferences.load(); }

void AndroidBridge::CountReference(int delta) { liveReferences.fetch_add(delta); }

}  // namespace platform
