#pragma once

namespace Talvik {

/// Declared as `static constexpr ServiceInitializationConfigurationAttribute
/// ServiceInitializationConfiguration{true};`: a failure of this service fails the core.
struct ServiceInitializationConfigurationAttribute {
    bool FailCoreInitializationOnServiceInitializationFail = false;
};

}  // namespace Talvik
