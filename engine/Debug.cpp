#include "engine/Debug.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct Entry {
    explicit Entry(int entryId, Debug::Listener listener) : id(entryId), fn(std::move(listener)) {}
    int id;
    Debug::Listener fn;
    std::atomic<bool> listening{true};
    std::atomic<int> calls{0};  // writes that may be inside `fn` right now
};

using Entries = std::vector<std::shared_ptr<Entry>>;

struct Registry {
    std::mutex mutex;
    // Replaced, never changed in place: a write walks the list it took without holding the lock.
    std::shared_ptr<const Entries> listeners = std::make_shared<Entries>();
    int nextId = 1;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

// The listeners this thread is inside, so dropping one from its own call does not wait for itself.
thread_local std::vector<const Entry*> insideListeners;

/// Counts one write as inside the listener for the scope of the call, also when it throws.
class CallScope {
public:
    explicit CallScope(Entry& entry) : entry_(entry) { entry_.calls.fetch_add(1); }
    ~CallScope() {
        if (entered_) insideListeners.pop_back();
        if (entry_.calls.fetch_sub(1) == 1) entry_.calls.notify_all();
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

    bool Enter() {
        // Counted before the check: a Remove that cleared the flag after this sees the count.
        if (!entry_.listening.load()) return false;
        insideListeners.push_back(&entry_);
        entered_ = true;
        return true;
    }

private:
    Entry& entry_;
    bool entered_ = false;
};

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
    std::shared_ptr<const Entries> listeners;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        listeners = r.listeners;
    }
    // Called outside the lock: a listener may log or drop a listening, its own included.
    for (const auto& entry : *listeners) {
        CallScope call(*entry);
        if (call.Enter()) entry->fn(type, message, context);
    }
}

Debug::Listening Debug::Listen(Listener listener) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    int id = r.nextId++;
    auto next = std::make_shared<Entries>(*r.listeners);
    next->push_back(std::make_shared<Entry>(id, std::move(listener)));
    r.listeners = std::move(next);
    return Listening(id);
}

void Debug::Remove(int id) {
    std::shared_ptr<Entry> removed;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        auto next = std::make_shared<Entries>(*r.listeners);
        auto it = std::ranges::find(*next, id, &Entry::id);
        if (it == next->end()) return;
        removed = *it;
        next->erase(it);
        r.listeners = std::move(next);
    }
    removed->listening.store(false);
    // Calls under way on other threads finish first, so the owner may free what the listener
    // uses once this returns. This thread's own calls (a listener dropping itself) go on.
    const auto own = static_cast<int>(std::ranges::count(insideListeners, removed.get()));
    for (int n = removed->calls.load(); n > own; n = removed->calls.load()) removed->calls.wait(n);
}

void Debug::SetConsoleEnabled(bool enabled) { consoleEnabled.store(enabled); }
bool Debug::ConsoleEnabled() { return consoleEnabled.load(); }

std::string Debug::Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

std::string Debug::TypeName(std::type_index type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    std::free(name);
    return out;
}

}  // namespace engine
