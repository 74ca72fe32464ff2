#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "framework/core/AsyncCoreService.h"
#include "framework/core/CoreService.h"
#include "framework/core/ServiceRef.h"

namespace Talvik {

class ConfigNode;
class Configuration;

/// What the core knows of one installed service: its declarations and how to make it.
struct ServiceDescription {
    /// A new instance, with the address of its slot interface (what `GetService<T>()` hands out).
    struct Instance {
        std::unique_ptr<ICoreServiceBase> owner;
        void* slot = nullptr;
        // Of sets exactly one of sync and async, by the base class of S.
        CoreService* sync = nullptr;
        AsyncCoreService* async = nullptr;
    };

    ServiceRef slot{typeid(void), {}};
    std::string typeName;  ///< the implementation's full name
    std::string typeKey;
    std::string defaultType;
    std::vector<ServiceRef> required;
    std::vector<ServiceRef> initializeAfter;
    bool failCoreOnFailure = false;
    std::function<Instance()> create;
    /// The node the service reads, when its registration names one: its key, its class's
    /// short name and how to look it up (null when absent).
    std::string configKey;
    std::string configNodeName;
    std::function<const ConfigNode*(Configuration&)> findConfigNode;

    /// Reads the declarations of service class S (see the *Attribute headers).
    template <class S>
    static ServiceDescription Of();
};

namespace detail {
template <class S>
struct SlotOf {
    using Type = S;
};
// Chosen over the general template only when S names an identifying type; DataService, for one,
// gets IDataService as its slot.
template <class S>
    requires requires { typename S::ServiceIdentifyingType::Type; }
struct SlotOf<S> {
    using Type = typename S::ServiceIdentifyingType::Type;
};
}  // namespace detail

template <class S>
ServiceDescription ServiceDescription::Of() {
    static_assert(std::derived_from<S, CoreService> != std::derived_from<S, AsyncCoreService>,
                  "a service derives from exactly one of CoreService and AsyncCoreService");
    using Slot = typename detail::SlotOf<S>::Type;
    static_assert(std::derived_from<S, Slot>, "a service implements its identifying type");
    ServiceDescription d;
    d.slot = ServiceRef{typeid(Slot), ServiceTypeName<Slot>()};
    d.typeName = ServiceTypeName<S>();
    // For a class without the declaration the check is false, and the field keeps its default.
    if constexpr (requires { S::RequiredServices::RequiredServicesTypeNames(); })
        d.required = S::RequiredServices::RequiredServicesTypeNames();
    if constexpr (requires { S::InitializeAfterServices::ServicesTypeNames(); })
        d.initializeAfter = S::InitializeAfterServices::ServicesTypeNames();
    if constexpr (requires { S::ServiceInitializationConfiguration; })
        d.failCoreOnFailure = S::ServiceInitializationConfiguration.FailCoreInitializationOnServiceInitializationFail;
    if constexpr (requires { S::ServiceTypeKey; }) {
        d.typeKey = std::string(S::ServiceTypeKey.TypeKey);
        d.defaultType = std::string(S::ServiceTypeKey.DefaultType);
    }
    d.create = [] {
        auto service = std::make_unique<S>();
        Instance instance;
        // The cast to Slot* must come before the pointer becomes void*: with several bases the
        // Slot part may lie at another address, and GetService casts the void* straight back to
        // the slot type.
        instance.slot = static_cast<Slot*>(service.get());
        if constexpr (std::derived_from<S, CoreService>) instance.sync = service.get();
        else instance.async = service.get();
        // Moved last, since service.get() gives null afterwards; the object itself stays put, so
        // the pointers taken above remain valid.
        instance.owner = std::move(service);
        return instance;
    };
    return d;
}

}  // namespace Talvik
