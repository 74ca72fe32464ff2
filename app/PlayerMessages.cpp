/*
 * Registers a log listener for its own lifetime that skips plain log messages and writes the
 * others under a mutex, so lines from different threads do not mix.
 */
#include "app/PlayerMessages.h"

#include <ostream>

namespace outpost {

PlayerMessages::PlayerMessages(std::ostream& out)
    : out_(out),
      listening_(engine::Debug::Listen([this](engine::LogType type, std::string_view message, const engine::Object*) {
          if (type == engine::LogType::Log || engine::Debug::ConsoleEnabled()) return;
          std::lock_guard lock(mutex_);
          out_ << "outpost: " << (type == engine::LogType::Error ? "error: " : "warning: ") << message << '\n';
      })) {}

}  // namespace outpost
