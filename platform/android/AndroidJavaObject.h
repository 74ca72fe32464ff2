#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/android/AndroidJavaException.h"
#include "platform/android/AndroidJavaProxy.h"
#include "platform/android/AndroidValue.h"
#include "platform/android/JavaInstance.h"

namespace platform {

class AndroidJavaObject;

namespace detail {
AndroidValue ToValue(const AndroidJavaObject& object);
inline AndroidValue ToValue(bool value) { return value; }
inline AndroidValue ToValue(int value) { return value; }
inline AndroidValue ToValue(long long value) { return value; }
inline AndroidValue ToValue(float value) { return value; }
inline AndroidValue ToValue(double value) { return value; }
inline AndroidValue ToValue(std::string value) { return value; }
inline AndroidValue ToValue(std::string_view value) { return std::string(value); }
inline AndroidValue ToValue(const char* value) { return std::string(value ? value : ""); }
template <std::derived_from<AndroidJavaProxy> P>
AndroidValue ToValue(std::shared_ptr<P> proxy) {
    return std::shared_ptr<AndroidJavaProxy>(std::move(proxy));
}
}  // namespace detail

/// A reference to a Java object. It holds the object until released: by `Dispose` or when the
/// reference is destroyed. A null reference (the Java side answered null) tests false.
class AndroidJavaObject {
public:
    AndroidJavaObject() = default;
    explicit AndroidJavaObject(std::shared_ptr<JavaInstance> instance);
    ~AndroidJavaObject() { Dispose(); }
    AndroidJavaObject(AndroidJavaObject&& other) noexcept : instance_(std::move(other.instance_)) {}
    AndroidJavaObject& operator=(AndroidJavaObject&& other) noexcept;
    AndroidJavaObject(const AndroidJavaObject&) = delete;
    AndroidJavaObject& operator=(const AndroidJavaObject&) = delete;

    explicit operator bool() const { return static_cast<bool>(instance_); }
    /// The Java class name; empty for a null or released reference.
    std::string className() const { return instance_ ? instance_->className() : std::string(); }

    /// Calls an instance method. Throws AndroidJavaException on a null or released reference,
    /// an unknown method or a result of another type than R.
    template <class R = void, class... A>
    R Call(std::string_view method, A&&... args) const;

    /// Reads a public field, with the same failures as Call.
    template <class R>
    R Get(std::string_view field) const;

    /// Releases the Java object; later calls fail. Releasing twice does nothing.
    void Dispose();

    const std::shared_ptr<JavaInstance>& instance() const { return instance_; }

private:
    std::shared_ptr<JavaInstance> instance_;
};

namespace detail {
[[noreturn]] void ThrowWrongResult(std::string_view method, const char* wanted, const AndroidValue& got);

template <class R>
R FromValue(std::string_view method, AndroidValue value) {
    if constexpr (std::is_void_v<R>) {
        return;
    } else if constexpr (std::same_as<R, AndroidJavaObject>) {
        if (std::holds_alternative<std::monostate>(value)) return AndroidJavaObject();
        if (auto* object = std::get_if<std::shared_ptr<JavaInstance>>(&value))
            return AndroidJavaObject(std::move(*object));
        ThrowWrongResult(method, "java.lang.Object", value);
    } else if constexpr (std::same_as<R, std::string>) {
        if (std::holds_alternative<std::monostate>(value)) return std::string();  // a null String
        if (auto* text = std::get_if<std::string>(&value)) return std::move(*text);
        ThrowWrongResult(method, "java.lang.String", value);
    } else {
        if (auto* primitive = std::get_if<R>(&value)) return *primitive;
        ThrowWrongResult(method, JavaKindName(AndroidValue(R{})), value);
    }
}
}  // namespace detail

template <class R, class... A>
R AndroidJavaObject::Call(std::string_view method, A&&... args) const {
    if (!instance_) throw AndroidJavaException("java.lang.NullPointerException: calling " + std::string(method));
    std::vector<AndroidValue> values{detail::ToValue(std::forward<A>(args))...};
    return detail::FromValue<R>(method, instance_->Call(method, values));
}

template <class R>
R AndroidJavaObject::Get(std::string_view field) const {
    if (!instance_) throw AndroidJavaException("java.lang.NullPointerException: reading " + std::string(field));
    return detail::FromValue<R>(field, instance_->Field(field));
}

}  // namespace platform
