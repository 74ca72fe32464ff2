#pragma once

#include "framework/core/ServiceIdentifyingTypeAttribute.h"
#include "framework/core/ServiceInitializationConfigurationAttribute.h"

/// The two service attributes under the namespace framework code names them by; the core reads
/// them from `framework/core`, so they are declared there once.
namespace Talvik::Initialization {
using Talvik::ServiceIdentifyingTypeAttribute;
using Talvik::ServiceInitializationConfigurationAttribute;
}  // namespace Talvik::Initialization
