/*
 * Manages counted references to Java objects and converts them to and from call values. The
 * bridge's count goes up when a non-null object is wrapped and down in Dispose.
 */
#include "platform/android/AndroidJavaObject.h"

#include "platform/android/AndroidBridge.h"

namespace platform {

const char* JavaKindName(const AndroidValue& value) {
    // Indexed by the variant's active alternative, so the names must stay in the order of
    // AndroidValue's types.
    static constexpr const char* kNames[] = {"void",   "boolean",          "int",           "long",
                                             "float",  "double",           "java.lang.String",
                                             "java.lang.Object", "java.lang.reflect.Proxy"};
    return kNames[value.index()];
}

AndroidJavaObject::AndroidJavaObject(std::shared_ptr<JavaInstance> instance) : instance_(std::move(instance)) {
    if (instance_) AndroidBridge::CountReference(1);
}

AndroidJavaObject& AndroidJavaObject::operator=(AndroidJavaObject&& other) noexcept {
    if (this != &other) {
        Dispose();
        // The count is untouched: the moved-from reference is left null, so its own Dispose
        // subtracts nothing.
        instance_ = std::move(other.instance_);
    }
    return *this;
}

void AndroidJavaObject::Dispose() {
    // Makes a second release harmless, so the count drops once per object held.
    if (!instance_) return;
    instance_.reset();
    AndroidBridge::CountReference(-1);
}

void detail::ThrowWrongResult(std::string_view method, const char* wanted, const AndroidValue& got) {
    throw AndroidJavaException("java.lang.ClassCastException: " + std::string(method) + " answered " +
                               JavaKindName(got) + ", not " + wanted);
}

AndroidValue detail::ToValue(const AndroidJavaObject& object) {
    // A null or released reference is passed on as Java null.
    if (!object) return std::monostate{};
    return object.instance();
}

}  // namespace platform
