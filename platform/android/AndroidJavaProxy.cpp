/*
 * Supplies the fallback for interface methods that a proxy does not override: it throws, naming
 * the interface and the method.
 */
#include "platform/android/AndroidJavaProxy.h"

#include "platform/android/AndroidJavaException.h"

namespace platform {

AndroidValue AndroidJavaProxy::Invoke(std::string_view methodName, std::span<const AndroidValue>) {
    throw AndroidJavaException("java.lang.NoSuchMethodError: " + javaInterface_ + "." + std::string(methodName) +
                               " is not implemented");
}

}  // namespace platform
