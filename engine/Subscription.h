#pragma once

#include <cstdint>
#include <memory>
#include <utility>

namespace engine {

namespace detail {
/// What a subscription needs from the list it belongs to.
class SubscriberList {
public:
    virtual ~SubscriberList() = default;
    virtual void Unsubscribe(std::uint64_t id) = 0;
};
}  // namespace detail

/// Keeps a listener registered; destroying or resetting it unsubscribes. Safe to outlive the
/// channel.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::SubscriberList> list, std::uint64_t id) : list_(std::move(list)), id_(id) {}
    Subscription(Subscription&& other) noexcept : list_(std::move(other.list_)), id_(std::exchange(other.id_, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            list_ = std::move(other.list_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (id_ == 0) return;
        if (auto list = list_.lock()) list->Unsubscribe(id_);
        id_ = 0;
        list_.reset();
    }
    bool active() const { return id_ != 0 && !list_.expired(); }

private:
    std::weak_ptr<detail::SubscriberList> list_;
    std::uint64_t id_ = 0;
};

}  // namespace engine
