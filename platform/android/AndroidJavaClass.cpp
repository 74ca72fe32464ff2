/*
 * Resolves a Java class once, at construction, and keeps its statics alive for later calls.
 */
#include "platform/android/AndroidJavaClass.h"

#include "platform/android/AndroidBridge.h"

namespace platform {

// className_ is declared first, so it is already set when the lookup reads it.
AndroidJavaClass::AndroidJavaClass(std::string className)
    : className_(std::move(className)), statics_(AndroidBridge::FindClass(className_)) {
    if (!statics_) throw AndroidJavaException("java.lang.ClassNotFoundException: " + className_);
}

}  // namespace platform
