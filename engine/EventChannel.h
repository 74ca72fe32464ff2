#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Subscription.h"

namespace engine {

namespace detail {
/// Logs the exception a listener of `channel` threw; called from inside the catch.
void ReportThrowingListener(std::string_view channel) noexcept;
}  // namespace detail

/// A named event asset. `Raise` calls the listeners synchronously in subscription order.
/// Listeners added during a raise first hear the next raise; listeners removed during a raise are
/// not called again, not even later in the same raise. A listener that throws is logged and the
/// others still hear the raise.
template <class... Args>
class EventChannel {
public:
    using Listener = std::function<void(Args...)>;

    explicit EventChannel(std::string name = {}) : list_(std::make_shared<List>(std::move(name))) {}
    EventChannel(const EventChannel&) = delete;
    EventChannel& operator=(const EventChannel&) = delete;

    const std::string& name() const { return list_->name(); }

    Subscription Subscribe(Listener listener) {
        auto id = list_->Add(std::move(listener));
        return Subscription(list_, id);
    }

    void Raise(Args... args) const {
        auto list = list_;  // a listener may destroy the channel
        list->Raise(args...);
    }

    std::size_t subscriberCount() const { return list_->Count(); }

private:
    class List final : public detail::SubscriberList {
    public:
        explicit List(std::string name) : name_(std::move(name)) {}
        const std::string& name() const { return name_; }

        std::uint64_t Add(Listener fn) {
            auto id = nextId_++;
            (raising_ > 0 ? pending_ : entries_).push_back(Entry{id, std::move(fn), false});
            return id;
        }

        void Unsubscribe(std::uint64_t id) override {
            if (std::erase_if(pending_, [id](const Entry& e) { return e.id == id; }) > 0) return;
            auto it = std::ranges::find(entries_, id, &Entry::id);
            if (it == entries_.end()) return;
            if (raising_ > 0) {
                it->removed = true;
                dirty_ = true;
            } else {
                entries_.erase(it);
            }
        }

        void Raise(Args&... args) {
            ++raising_;
            const std::size_t n = entries_.size();
            for (std::size_t i = 0; i < n; ++i) {
                if (entries_[i].removed) continue;
                // One failing listener must not leave the list mid-raise for good.
                try {
                    entries_[i].fn(args...);
                } catch (...) {
                    detail::ReportThrowingListener(name_);
                }
            }
            if (--raising_ == 0) Settle();
        }

        std::size_t Count() const {
            return pending_.size() + static_cast<std::size_t>(std::ranges::count(entries_, false, &Entry::removed));
        }

    private:
        struct Entry {
            std::uint64_t id;
            Listener fn;
            bool removed;
        };

        void Settle() {
            if (dirty_) std::erase_if(entries_, [](const Entry& e) { return e.removed; });
            dirty_ = false;
            for (auto& e : pending_) entries_.push_back(std::move(e));
            pending_.clear();
        }

        std::string name_;
        std::vector<Entry> entries_;
        std::vector<Entry> pending_;
        std::uint64_t nextId_ = 1;
        int raising_ = 0;
        bool dirty_ = false;
    };

    std::shared_ptr<List> list_;
};

}  // namespace engine
