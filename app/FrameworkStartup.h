#pragma once

namespace outpost {

/// Brings the publisher framework up when the application loads (its logger configurator and
/// services) and takes it down when the application quits.
class FrameworkStartup {
public:
    /// Call once the engine runs, before the first scene loads.
    static void OnApplicationLoad();
    static void OnApplicationQuit();
};

}  // namespace outpost
