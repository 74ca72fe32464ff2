#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "framework/core/ICoreServiceBase.h"
#include "framework/core/Notification.h"

namespace Talvik {

/// A service that reports the end of its initialisation later, through a callback.
class AsyncCoreService : public ICoreServiceBase {
public:
    using InitializeCallback = std::function<void(bool success)>;
    using DeinitializeCallback = std::function<void()>;

    bool IsInitialized() const final { return initialized_; }

    /// Raises `WillInitialize`, then `InitializationSucceeded` or `InitializationFailed` when the
    /// service reports; `done` runs after that. Only the first report of an attempt counts, and
    /// none once `Deinitialize` has abandoned the attempt or the service is destroyed.
    /// Throwing from `OnInitialize` before reporting counts as a failed report.
    void Initialize(InitializeCallback done);
    /// Raises `WillDeinitialize`, then `Deinitialized` when the service reports; `done` runs after.
    /// Also stops an initialisation that has not reported yet.
    void Deinitialize(DeinitializeCallback done);

    Notification WillInitialize{"WillInitialize"};
    Notification InitializationSucceeded{"InitializationSucceeded"};
    Notification InitializationFailed{"InitializationFailed"};
    Notification WillDeinitialize{"WillDeinitialize"};
    Notification Deinitialized{"Deinitialized"};

protected:
    /// Starts the work; call `report` once, now or later, on the main thread.
    virtual void OnInitialize(InitializeCallback report) = 0;
    /// May come before `OnInitialize` has reported: it then also ends that work.
    virtual void OnDeinitialize(DeinitializeCallback report) = 0;

private:
    bool initialized_ = false;
    std::shared_ptr<std::uint64_t> attempt_ = std::make_shared<std::uint64_t>(0);  ///< the open request
};

}  // namespace Talvik
