/*
 * Looks up methods and fields by name in two maps that `Define` and `DefineField` fill; a missing
 * name becomes an exception worded like Java's own error.
 */
#include "platform/android/JavaInstance.h"

#include "platform/android/AndroidJavaException.h"

namespace platform {

AndroidValue JavaInstance::Call(std::string_view method, std::span<const AndroidValue> args) {
    auto it = methods_.find(method);
    if (it == methods_.end())
        throw AndroidJavaException("java.lang.NoSuchMethodError: no method " + std::string(method) + " in class " +
                                   className_);
    // The body checks its own arguments, for instance through `Argument`, and whatever it throws
    // reaches the caller.
    return it->second(args);
}

JavaInstance& JavaInstance::Define(std::string method, Method body) {
    methods_[std::move(method)] = std::move(body);
    return *this;
}

AndroidValue JavaInstance::Field(std::string_view name) const {
    auto it = fields_.find(name);
    if (it == fields_.end())
        throw AndroidJavaException("java.lang.NoSuchFieldError: no field " + std::string(name) + " in class " +
                                   className_);
    // Returns a copy, but an object reference in it still shares the same instance.
    return it->second;
}

JavaInstance& JavaInstance::DefineField(std::string name, AndroidValue value) {
    fields_[std::move(name)] = std::move(value);
    return *this;
}

}  // namespace platform
