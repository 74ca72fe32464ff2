#pragma once

#include "framework/core/ICoreServiceBase.h"

namespace Talvik {

struct CoreServiceAccess;

/// A service that initialises synchronously. `Core` sets `IsInitialized` when `Initialize`
/// answers true and clears it after `Deinitialize`.
class CoreService : public ICoreServiceBase {
public:
    bool IsInitialized() const final { return initialized_; }

    /// Answers whether the service could start; an exception counts as a failure.
    virtual bool Initialize() = 0;
    virtual void Deinitialize() = 0;

private:
    friend struct CoreServiceAccess;
    bool initialized_ = false;
};

}  // namespace Talvik
