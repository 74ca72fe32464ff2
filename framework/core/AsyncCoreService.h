#pragma once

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
    /// service reports; `done` runs after that. Only the first report of an attempt counts.
    void Initialize(InitializeCallback done);
    /// Raises `WillDeinitialize`, then `Deinitialized` when the service reports; `done` runs after.
    void Deinitialize(DeinitializeCallback done);

    Notification WillInitialize{"WillInitialize"};
    Notification InitializationSucceeded{"InitializationSucceeded"};
    Notification InitializationFailed{"InitializationFailed"};
    Notification WillDeinitialize{"WillDeinitialize"};
    Notification Deinitialized{"Deinitialized"};

protected:
    /// Starts the work; call `report` once, now or later, on the main thread.
    virtual void OnInitialize(InitializeCallback report) = 0;
    virtual void OnDeinitialize(DeinitializeCallback report) = 0;

private:
    bool initialized_ = false;
};

}  // namespace Talvik
