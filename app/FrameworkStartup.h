#pragma once

namespace outpost {

/// Brings the publisher framework up when the application loads (its logger configurator, the
/// device locale and the services, consent among them) and takes it down when the application
/// quits. The Android plug-ins the services call must be registered before.
class FrameworkStartup {
public:
    /// Call once the engine runs, before the first scene loads.
    static void OnApplicationLoad();
    static void OnApplicationQuit();
};

}  // namespace outpost
