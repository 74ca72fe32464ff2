/*
 * Logs the exception a listener threw, with its source's name, so the raise can continue with the
 * others.
 */
#include "engine/ListenerList.h"

#include <exception>
#include <string>

#include "engine/Debug.h"

namespace engine::detail {

void ReportThrowingListener(std::string_view source) noexcept {
    const std::string what = Debug::Describe(std::current_exception());
    Debug::LogError("A listener of " + std::string(source) + " threw: " + what);
}

}  // namespace engine::detail
