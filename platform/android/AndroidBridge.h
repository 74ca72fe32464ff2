#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/android/JavaInstance.h"

namespace platform {

/// The desktop side of the Android bridge: the classes that plug-ins provide, by full name, and
/// the way back to the game (messages to named objects). Safe from any thread.
class AndroidBridge {
public:
    /// Keeps a class registered; dropping it removes the class (unless it was replaced since).
    class [[nodiscard]] Registration {
    public:
        Registration() = default;
        Registration(std::string className, std::uint64_t id) : className_(std::move(className)), id_(id) {}
        Registration(Registration&& other) noexcept;
        Registration& operator=(Registration&& other) noexcept;
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        ~Registration() { Reset(); }
        void Reset();

    private:
        std::string className_;
        std::uint64_t id_ = 0;
    };

    /// Makes `statics` the static methods of `className`; a later registration replaces it.
    static Registration RegisterClass(std::string className, std::shared_ptr<JavaInstance> statics);
    /// The static methods of a registered class, or null.
    static std::shared_ptr<JavaInstance> FindClass(std::string_view className);

    /// Delivers a message from the Android side to the scene object `objectName`, on the main
    /// thread of the running engine; dropped when no engine runs.
    static void SendMessage(std::string objectName, std::string method, std::string argument);

    /// Java object references currently held by the game side (not yet released).
    static int LiveReferences();

private:
    friend class AndroidJavaObject;
    static void CountReference(int delta);
};

}  // namespace platform
