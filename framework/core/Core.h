#pragma once

#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/core/Configuration.h"
#include "framework/core/Notification.h"
#include "framework/core/ServiceDescription.h"
#include "framework/core/ServiceRegistry.h"
#include "framework/core/ServiceTypeName.h"

namespace Talvik {

/// The framework's service host: installs, creates, initialises in dependency order, hands out
/// and shuts down the services. Main thread only; initialisation and deinitialisation are
/// callback-driven and may finish later when a service reports asynchronously.
class Core {
public:
    using InitializeCallback = std::function<void(bool success)>;
    using DeinitializeCallback = std::function<void()>;

    /// Installs service class S under its identifying type, with what its registration block
    /// adds when it has one; installing the same slot again replaces it. Refused, with an
    /// error, while the core is running.
    template <class S>
    static void Install() {
        const ServiceDescription* registered = ServiceRegistry::Global().Find(ServiceTypeName<S>());
        Install(registered ? *registered : ServiceDescription::Of<S>());
    }
    static void Install(ServiceDescription description);
    /// Installs every service registered beside its class (`ServiceRegistration`) whose slot is
    /// still free, in the order of their implementation names.
    static void InstallRegistered();
    /// Forgets every installed service; only while not initialised.
    static void UninstallAll();

    /// The running instance for slot T, or null when none is installed or created.
    template <class T>
    static T* GetService() {
        return static_cast<T*>(FindService(typeid(T)));
    }

    /// The load-time hook: installs the registered services, then initialises at once when
    /// "servicesFacade" asks for it.
    static void OnApplicationLoad();
    /// Raises `WillInitialize`, creates the services and initialises them one at a time, skipping
    /// those still running from an earlier attempt; `done` gets false when the plan is impossible
    /// (missing requirement, cycle), a fatal service failed, or the core is still deinitialising.
    static void Initialize(InitializeCallback done = {});
    /// Raises `WillDeinitialize`, deinitialises the started services (one still starting included)
    /// in reverse order, raises `Deinitialized`.
    static void Deinitialize(DeinitializeCallback done = {});
    /// Deinitialises and, when asked, drops the instances so the next initialisation makes new ones.
    static void ShutDown(bool clearServiceInstances, DeinitializeCallback done = {});

    static bool IsInitializing();
    static bool IsInitialized();
    static bool IsDeinitializing();
    static bool IsShuttingDown();

    /// The framework configuration, read from `<dataPath>/config` on first use.
    static Configuration& Config();
    /// Reads the configuration folder again; nodes already handed out are updated in place.
    static void ReloadConfig();

    static Notification& WillInitialize();
    static Notification& InitializationSucceeded();
    static Notification& InitializationFailed();
    static Notification& WillDeinitialize();
    static Notification& Deinitialized();

private:
    static void* FindService(std::type_index slot);
};

}  // namespace Talvik
