#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "platform/android/AndroidJavaException.h"
#include "platform/android/AndroidValue.h"

namespace platform {

/// A Java object as the desktop side provides it: its class name, methods and public fields by
/// name. A class's static methods and fields are one of these too.
class JavaInstance {
public:
    using Method = std::function<AndroidValue(std::span<const AndroidValue> args)>;

    explicit JavaInstance(std::string className) : className_(std::move(className)) {}
    virtual ~JavaInstance() = default;

    const std::string& className() const { return className_; }
    /// Throws AndroidJavaException for an unknown method.
    virtual AndroidValue Call(std::string_view method, std::span<const AndroidValue> args);
    /// Adds or replaces a method; returns *this to chain the set-up.
    JavaInstance& Define(std::string method, Method body);
    /// Throws AndroidJavaException for an unknown field.
    virtual AndroidValue Field(std::string_view name) const;
    /// Adds or replaces a public field; returns *this to chain the set-up.
    JavaInstance& DefineField(std::string name, AndroidValue value);

    /// Argument `index` of a call as T; throws AndroidJavaException when absent or of another kind.
    template <class T>
    static const T& Argument(std::span<const AndroidValue> args, std::size_t index, std::string_view method);

private:
    std::string className_;
    std::map<std::string, Method, std::less<>> methods_;
    std::map<std::string, AndroidValue, std::less<>> fields_;
};

template <class T>
const T& JavaInstance::Argument(std::span<const AndroidValue> args, std::size_t index, std::string_view method) {
    if (index < args.size())
        if (const T* value = std::get_if<T>(&args[index])) return *value;
    throw AndroidJavaException("java.lang.IllegalArgumentException: " + std::string(method) + " argument " +
                               std::to_string(index) + " is not a " + JavaKindName(AndroidValue(T{})));
}

}  // namespace platform
