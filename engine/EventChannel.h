#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/ListenerList.h"
#include "engine/Subscription.h"

namespace engine {

/// A named event asset. `Raise` calls the listeners synchronously in subscription order, with
/// the rules of `ListenerList`: listeners added during a raise first hear the next raise,
/// listeners removed during a raise are not called again, not even later in the same raise, and
/// a listener that throws is logged while the others still hear the raise. Main thread only.
template <class... Args>
class EventChannel {
public:
    using Listener = std::function<void(Args...)>;

    explicit EventChannel(std::string name = {})
        : name_(std::move(name)),
          list_(std::make_shared<List>(name_.empty() ? std::string("an unnamed channel") : "channel '" + name_ + "'")) {}
    EventChannel(const EventChannel&) = delete;
    EventChannel& operator=(const EventChannel&) = delete;

    const std::string& name() const { return name_; }

    /// O(1) amortised, as is the subscription's end.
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
    using List = ListenerList<void(Args...)>;

    std::string name_;
    std::shared_ptr<List> list_;
};

}  // namespace engine
