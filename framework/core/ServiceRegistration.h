#pragma once

#include <string>
#include <utility>

#include "framework/core/Configuration.h"
#include "framework/core/NamedFactories.h"
#include "framework/core/ServiceDescription.h"
#include "framework/core/ServiceRegistry.h"
#include "framework/core/ServiceTypeName.h"

namespace Talvik {

/// The registration block of a framework service, written beside the class in its .cpp:
///
///     namespace {
///     const auto registration = Talvik::RegisterService<ConsentService>()
///         .ConfigNode<Configuration::ConsentConfigNode>()
///         .Factory<IConsentView, PrivacyPolicyView>(PrivacyTypes::kPrivacyPolicyView);
///     }
///
/// `Core::OnApplicationLoad` installs every registered service; its declarations (identifying
/// type, required services, initialisation order, failure policy) are read from the class as
/// `Core::Install` reads them. Programs link the framework rooms whole, so the block is kept
/// although nothing refers to it.
template <class S>
class ServiceRegistration {
public:
    ServiceRegistration() : description_(&ServiceRegistry::Global().Add(ServiceDescription::Of<S>())) {}

    /// The node the service reads under `N::DefaultKey`. The core looks it up before the service
    /// starts and, when it is missing, logs that the service needs it; the service still starts.
    template <class N>
    ServiceRegistration& ConfigNode() {
        description_->configKey = N::DefaultKey;
        description_->configNodeName = ShortName(ServiceTypeName<N>());
        description_->findConfigNode = [](Configuration& config) -> const Talvik::ConfigNode* {
            return config.Get<N>();
        };
        return *this;
    }

    /// A type that configuration may name: T made as a `Base` under `name` (see `NamedFactories`).
    template <class Base, class T>
    ServiceRegistration& Factory(std::string name) {
        NamedFactories<Base>::template Register<T>(std::move(name));
        return *this;
    }

private:
    static std::string ShortName(const std::string& fullName) { return fullName.substr(fullName.rfind('.') + 1); }

    ServiceDescription* description_;
};

/// Starts the registration block of service class S.
template <class S>
ServiceRegistration<S> RegisterService() {
    return ServiceRegistration<S>();
}

}  // namespace Talvik
