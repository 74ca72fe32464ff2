#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Subscription.h"

namespace engine {

namespace detail {
/// Logs the exception a listener of `source` ("channel 'X'") threw; called from inside the catch.
void ReportThrowingListener(std::string_view source) noexcept;

struct NoLock {
    void lock() {}
    void unlock() {}
};
struct NoWait {};
}  // namespace detail

/// Who may use a list: the main thread only, or any thread at once.
enum class ListenerThreads { One, Any };

template <class Signature, ListenerThreads Threads = ListenerThreads::One>
class ListenerList;

/// The listeners of one event, in subscription order; the one mechanism behind channels, callback
/// lists and framework events. A raise calls the listeners present when it began: one added
/// during it first hears the next raise, one removed during it (by an earlier listener, say
/// because its owner was destroyed) is not called. A listener that throws is logged and the
/// others still run. Adding and removing cost O(1) amortised: a removal leaves a tombstone that
/// the list sweeps once tombstones outnumber listeners and no raise is under way.
///
/// With `ListenerThreads::Any`, every operation is safe from any thread. The list's lock is never
/// held while a listener runs. A removal made while another thread runs that listener waits until
/// the call returns, so the listener's owner may be destroyed right after; do not remove a
/// listener while holding a lock that the listener itself takes.
template <class... Args, ListenerThreads Threads>
class ListenerList<void(Args...), Threads> final : public detail::SubscriberList {
    static constexpr bool kShared = Threads == ListenerThreads::Any;

public:
    using Listener = std::function<void(Args...)>;

    /// `source` names the list in the log line of a throwing listener.
    explicit ListenerList(std::string source) : source_(std::move(source)) {}
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;

    /// The id that `Unsubscribe` takes; never 0.
    std::uint64_t Add(Listener fn) {
        std::lock_guard lock(mutex_);
        std::uint32_t slot;
        if (freeSlots_.empty()) {
            slot = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back(Slot{1, nullptr});
        } else {
            slot = freeSlots_.back();
            freeSlots_.pop_back();
        }
        entries_.push_back(std::make_unique<Entry>(Entry{std::move(fn), slot, false, 0}));
        slots_[slot].entry = entries_.back().get();
        ++live_;
        return (std::uint64_t{slots_[slot].generation} << 32) | slot;
    }

    /// Removes the listener; an id that is no longer (or never was) in the list does nothing.
    void Unsubscribe(std::uint64_t id) override {
        Graveyard dead;  // destroyed after the lock: a listener's captures may use this list
        std::unique_lock lock(mutex_);
        const auto slot = static_cast<std::uint32_t>(id);
        if (slot >= slots_.size() || slots_[slot].generation != static_cast<std::uint32_t>(id >> 32)) return;
        Entry* entry = slots_[slot].entry;
        Retire(*entry, dead);
        if constexpr (kShared) {
            const std::size_t mine = CallsOnThisThread(entry);
            ++waiting_;
            callEnded_.wait(lock, [&] { return entry->calls <= mine; });
            --waiting_;
        }
        SweepIfWorthIt(dead);
    }

    /// Removes every listener.
    void Clear() {
        Graveyard dead;
        std::unique_lock lock(mutex_);
        for (auto& entry : entries_)
            if (!entry->removed) Retire(*entry, dead);
        if constexpr (kShared) {
            ++waiting_;
            callEnded_.wait(lock, [&] {
                for (auto& entry : entries_)
                    if (entry->calls > CallsOnThisThread(entry.get())) return false;
                return true;
            });
            --waiting_;
        }
        SweepIfWorthIt(dead);
    }

    std::size_t Count() const {
        std::lock_guard lock(mutex_);
        return live_;
    }

    void Raise(Args&... args) {
        std::size_t count;
        {
            std::lock_guard lock(mutex_);
            ++raising_;
            count = entries_.size();
        }
        for (std::size_t i = 0; i < count; ++i) {
            Entry* entry;
            {
                std::lock_guard lock(mutex_);
                entry = entries_[i].get();  // entries only move in a sweep, never during a raise
                if (entry->removed) continue;
                if constexpr (kShared) {
                    ++entry->calls;
                    Calling().push_back(entry);
                }
            }
            Call(*entry, args...);
            if constexpr (kShared) {
                std::lock_guard lock(mutex_);
                --entry->calls;
                Calling().pop_back();
                if (entry->removed) callEnded_.notify_all();
            }
        }
        Graveyard dead;
        std::lock_guard lock(mutex_);
        if (--raising_ == 0) SweepIfWorthIt(dead);
    }

private:
    struct Entry {
        Listener fn;
        std::uint32_t slot;
        bool removed;
        std::size_t calls;  // threads inside this listener now (shared lists only)
    };
    struct Slot {
        std::uint32_t generation;  // the id's upper half; a removal bumps it so stale ids miss
        Entry* entry;
    };

    void Call(Entry& entry, Args&... args) {
        // One failing listener must not stop the others or leave the list mid-raise for good.
        try {
            entry.fn(args...);
        } catch (...) {
            detail::ReportThrowingListener(source_);
        }
    }

    // What leaves the list under its lock and is destroyed once the lock is released.
    struct Graveyard {
        std::vector<std::unique_ptr<Entry>> entries;
        std::vector<Listener> listeners;
    };

    void Retire(Entry& entry, Graveyard& dead) {
        entry.removed = true;
        // Outside a raise nobody can be inside the listener: let go of what it holds now.
        if (raising_ == 0) dead.listeners.push_back(std::move(entry.fn));
        Slot& slot = slots_[entry.slot];
        slot.entry = nullptr;
        if (++slot.generation == 0) slot.generation = 1;  // 0 would make an id of 0
        freeSlots_.push_back(entry.slot);
        --live_;
    }

    // A sweep costs one pass over the list, paid for by the removals that outnumber the
    // listeners left.
    void SweepIfWorthIt(Graveyard& dead) {
        // A remover waiting for a call to end still reads its entry.
        if (raising_ > 0 || waiting_ > 0 || entries_.size() - live_ <= live_) return;
        std::size_t kept = 0;
        for (auto& entry : entries_) {
            if (entry->removed) dead.entries.push_back(std::move(entry));
            else entries_[kept++] = std::move(entry);
        }
        entries_.resize(kept);
    }

    static std::size_t CallsOnThisThread(const Entry* entry) {
        std::size_t n = 0;
        for (const void* calling : Calling()) n += calling == entry;
        return n;
    }
    // The listeners this thread is inside, innermost last; a listener that removes itself (or
    // one that raised it) must not wait for its own call to end.
    static std::vector<const void*>& Calling() {
        thread_local std::vector<const void*> calling;
        return calling;
    }

    std::string source_;
    mutable std::conditional_t<kShared, std::mutex, detail::NoLock> mutex_;
    [[no_unique_address]] std::conditional_t<kShared, std::condition_variable, detail::NoWait> callEnded_;
    std::vector<std::unique_ptr<Entry>> entries_;  // subscription order, tombstones included
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::size_t live_ = 0;
    int raising_ = 0;
    int waiting_ = 0;  // removers waiting for a call on another thread to end
};

}  // namespace engine
