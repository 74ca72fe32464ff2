#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

#include "engine/ListenerList.h"
#include "engine/Subscription.h"

namespace Talvik {

/// A notification with arguments, on the engine's listener list: handlers run in subscription
/// order, a handler removed during a raise (by an earlier one, or on another thread) is not
/// called, one added during a raise first hears the next, and a handler that throws is logged
/// while the later ones still run. Subscribing, unsubscribing and raising are safe from any
/// thread; a subscription ended on one thread while another runs its handler returns only once
/// that call has.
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
        auto list = list_;  // a handler may destroy the event's owner
        list->Raise(args...);
    }
    std::size_t Count() const { return list_->Count(); }

private:
    using List = engine::ListenerList<void(Args...), engine::ListenerThreads::Any>;

    std::shared_ptr<List> list_ = std::make_shared<List>("an event");
};

}  // namespace Talvik
