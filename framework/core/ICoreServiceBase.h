#pragma once

namespace Talvik {

/// What every framework service has; `Core` owns the instances.
class ICoreServiceBase {
public:
    virtual ~ICoreServiceBase() = default;
    virtual bool IsInitialized() const = 0;
};

}  // namespace Talvik
