#pragma once

#include "engine/Component.h"

namespace Nym {

/// The game's single entry point to the publisher SDK: a component on its own object that
/// survives scene loads, reached through static operations.
class NymSDK : public engine::Component {
public:
    /// Builds the SDK's object tree once per run; later calls, and calls after the facade was
    /// destroyed, return at once.
    static void StartNymSDK();
    /// The running instance, started on first access; null once the facade was destroyed.
    static NymSDK* Instance();
    static bool WasDestroyed();

    void OnDestroy() override;
};

}  // namespace Nym
