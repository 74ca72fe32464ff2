#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/android/AndroidJavaObject.h"

namespace platform {

/// A Java class by its full name, for calling its static methods. Looking up a class that no
/// plug-in registered throws AndroidJavaException, as a missing class does on a device.
class AndroidJavaClass {
public:
    explicit AndroidJavaClass(std::string className);

    const std::string& className() const { return className_; }

    template <class R = void, class... A>
    R CallStatic(std::string_view method, A&&... args) const {
        std::vector<AndroidValue> values{detail::ToValue(std::forward<A>(args))...};
        return detail::FromValue<R>(method, statics_->Call(method, values));
    }

    template <class R>
    R GetStatic(std::string_view field) const {
        return detail::FromValue<R>(field, statics_->Field(field));
    }

private:
    std::string className_;
    std::shared_ptr<JavaInstance> statics_;
};

}  // namespace platform
