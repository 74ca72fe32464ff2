#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/Subscription.h"

namespace Talvik {

/// A notification with arguments. Subscribing and unsubscribing swap in a new handler list, so
/// both are safe from any thread and from inside a raise; a raise calls the list it started
/// with, in subscription order.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    engine::Subscription Subscribe(Handler handler) {
        return engine::Subscription(list_, list_->Add(std::move(handler)));
    }

    void Raise(Args... args) const {
        auto snapshot = list_->Snapshot();
        for (const auto& entry : *snapshot) entry.second(args...);
    }
    std::size_t Count() const { return list_->Snapshot()->size(); }

private:
    using Entries = std::vector<std::pair<std::uint64_t, Handler>>;

    class List : public engine::detail::SubscriberList {
    public:
        std::uint64_t Add(Handler handler) {
            std::lock_guard lock(mutex_);
            auto next = std::make_shared<Entries>(*entries_);
            next->emplace_back(nextId_, std::move(handler));
            entries_ = std::move(next);
            return nextId_++;
        }
        void Unsubscribe(std::uint64_t id) override {
            std::lock_guard lock(mutex_);
            auto next = std::make_shared<Entries>(*entries_);
            std::erase_if(*next, [id](const auto& entry) { return entry.first == id; });
            entries_ = std::move(next);
        }
        std::shared_ptr<const Entries> Snapshot() const {
            std::lock_guard lock(mutex_);
            return entries_;
        }

    private:
        mutable std::mutex mutex_;
        std::shared_ptr<const Entries> entries_ = std::make_shared<Entries>();
        std::uint64_t nextId_ = 1;
    };

    std::shared_ptr<List> list_ = std::make_shared<List>();
};

}  // namespace Talvik
