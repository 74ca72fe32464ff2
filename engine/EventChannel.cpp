/*
 * Turns the exception being handled into one error log line that names the channel, or calls it
 * unnamed when the name is empty.
 */
#include "engine/EventChannel.h"

#include <exception>
#include <string>

#include "engine/Debug.h"

namespace engine::detail {

void ReportThrowingListener(std::string_view channel) noexcept {
    const std::string what = Debug::Describe(std::current_exception());
    const std::string name =
        channel.empty() ? std::string("an unnamed channel") : "channel '" + std::string(channel) + "'";
    Debug::LogError("A listener of " + name + " threw: " + what);
}

}  // namespace engine::detail
