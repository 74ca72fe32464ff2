/*
 * Copies the core's own settings out of a JSON value into the node's fields, with one ReadField
 * call pairing each key with the field of the same name.
 */
#include "framework/core/ServicesFacadeConfigNode.h"

namespace Talvik {

void ServicesFacadeConfigNode::Read(const nlohmann::json& values) {
    ReadField(values, "initializeCoreAutomatically", initializeCoreAutomatically);
    ReadField(values, "remoteConfigHandlerTypeName", remoteConfigHandlerTypeName);
    ReadField(values, "waitForRemoteConfig", waitForRemoteConfig);
    ReadField(values, "servicesConfig", servicesConfig);
    ReadField(values, "ignoredInitializationFailureTypes", ignoredInitializationFailureTypes);
}

}  // namespace Talvik
