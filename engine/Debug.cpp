#include "engine/Debug.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::pair<int, Debug::Listener>> listeners;
    int nextId = 1;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

std::atomic<bool> consoleEnabled{true};

const char* prefix(LogType type) {
    switch (type) {
        case LogType::Warning: return "warning: ";
        case LogType::Error: return "error: ";
        default: return "";
    }
}

}  // namespace

Debug::Listening& Debug::Listening::operator=(Listening&& other) noexcept {
    if (this != &other) {
        if (id_ != 0) Debug::Remove(id_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

Debug::Listening::~Listening() {
    if (id_ != 0) Debug::Remove(id_);
}

void Debug::Log(std::string_view message, const Object* context) { Write(LogType::Log, message, context); }
void Debug::LogWarning(std::string_view message, const Object* context) {
    Write(LogType::Warning, message, context);
}
void Debug::LogError(std::string_view message, const Object* context) { Write(LogType::Error, message, context); }

void Debug::Write(LogType type, std::string_view message, const Object* context) {
    if (consoleEnabled.load(std::memory_order_relaxed)) {
        std::fprintf(stderr, "%s%.*s\n", prefix(type), static_cast<int>(message.size()), message.data());
    }
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    for (auto& [id, listener] : r.listeners) listener(type, message, context);
}

Debug::Listening Debug::Listen(Listener listener) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    int id = r.nextId++;
    r.listeners.emplace_back(id, std::move(listener));
    return Listening(id);
}

void Debug::Remove(int id) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.listeners, [id](const auto& entry) { return entry.first == id; });
}

void Debug::SetConsoleEnabled(bool enabled) { consoleEnabled.store(enabled); }
bool Debug::ConsoleEnabled() { return consoleEnabled.load(); }

}  // namespace engine
