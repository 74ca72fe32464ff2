#pragma once

#include "sdk/privacy/CultureInfo.h"
#include "sdk/privacy/RegionInfo.h"

namespace Talvik::Privacy {

/// The device's language and region, read once when the application loads.
class SystemLocaleProvider {
public:
    /// Invariant until `Initialize`.
    static const CultureInfo& Culture();
    static const RegionInfo& Region();

    /// Reads the device locale from "java.util.Locale"; without one, the process's culture and
    /// region. Codes the tables do not know fall back (region to the current one, culture to the
    /// language alone), never fail. Releases the Java objects whatever happens.
    static void Initialize();
};

}  // namespace Talvik::Privacy
