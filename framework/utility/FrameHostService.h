#pragma once

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "framework/core/CoreService.h"

namespace Talvik::Utility {

/// The framework's per-frame host. Started by `Core` on the main thread: records that thread,
/// caches the application paths, and keeps a game object across scene loads whose component
/// dispatches `ThreadUtility`'s main-thread callbacks once per frame.
class FrameHostService : public CoreService {
public:
    static constexpr const char* kHostObjectName = "[Talvik] FrameHost";

    /// Fails (and logs) when no engine is running to host the per-frame component.
    bool Initialize() override;
    /// Destroys the host object (at the end of the frame); dispatch stops with it.
    void Deinitialize() override;

    /// The host object while the service runs; null otherwise.
    engine::GameObject* HostObject() const { return host_.get(); }

private:
    engine::Handle<engine::GameObject> host_;
};

}  // namespace Talvik::Utility
