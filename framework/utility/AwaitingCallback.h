#pragma once

namespace Talvik::Utility {

namespace detail {
struct AwaitingNode;
}

/// A callback waiting for the main thread, as returned by `ThreadUtility::AddAwaitingCallback`.
/// Move-only; dropping the handle leaves the callback queued (it does not remove it).
class AwaitingCallback {
public:
    AwaitingCallback() = default;
    AwaitingCallback(AwaitingCallback&& other) noexcept;
    AwaitingCallback& operator=(AwaitingCallback&& other) noexcept;
    AwaitingCallback(const AwaitingCallback&) = delete;
    AwaitingCallback& operator=(const AwaitingCallback&) = delete;
    ~AwaitingCallback();

    bool valid() const { return node_ != nullptr; }

private:
    friend class ThreadUtility;
    explicit AwaitingCallback(detail::AwaitingNode* node) : node_(node) {}

    detail::AwaitingNode* node_ = nullptr;
};

}  // namespace Talvik::Utility
