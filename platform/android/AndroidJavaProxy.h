#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/android/AndroidValue.h"

namespace platform {

/// A Java interface implemented on our side and handed to the Android side, which calls back
/// through `Invoke`. On a device those calls come on a Java thread, so implementations hand
/// their work to the main thread themselves.
class AndroidJavaProxy {
public:
    explicit AndroidJavaProxy(std::string javaInterface) : javaInterface_(std::move(javaInterface)) {}
    virtual ~AndroidJavaProxy() = default;

    const std::string& javaInterface() const { return javaInterface_; }
    /// The Android side calls an interface method; the default answers like an unimplemented one.
    virtual AndroidValue Invoke(std::string_view methodName, std::span<const AndroidValue> args);

private:
    std::string javaInterface_;
};

}  // namespace platform
