#pragma once

#include "engine/Component.h"

namespace Talvik::Utility {

/// The per-frame component of `FrameHostService`: drains the callbacks waiting for the main thread.
class FrameHostBehaviour : public engine::Component {
protected:
    void Update() override;
};

}  // namespace Talvik::Utility
