#pragma once

#include <stdexcept>
#include <string>

namespace platform {

/// What a failed call into the Android side throws: a missing class or method, a wrong argument
/// or result type, a call on a released object. The text reads like the Java exception.
class AndroidJavaException : public std::runtime_error {
public:
    explicit AndroidJavaException(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace platform
