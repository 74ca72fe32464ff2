/*
 * Listens to the engine's log, keeps the latest errors and passes warnings and errors on to a
 * stream.
 */
#include "app/PlayerMessages.h"

#include <ostream>

namespace outpost {

PlayerMessages::PlayerMessages(std::ostream& out)
    : out_(out),
      listening_(engine::Debug::Listen([this](engine::LogType type, std::string_view message, const engine::Object*) {
          if (type == engine::LogType::Log) return;
          std::lock_guard lock(mutex_);
          if (type == engine::LogType::Error) {
              errors_.emplace_back(message);
              if (errors_.size() > kKeptErrors) errors_.pop_front();
          }
          // Comes after the error is kept, so LastErrors works even when the console already shows
          // the log.
          if (engine::Debug::ConsoleEnabled()) return;
          out_ << "outpost: " << (type == engine::LogType::Error ? "error: " : "warning: ") << message << '\n';
      })) {}

std::vector<std::string> PlayerMessages::LastErrors() const {
    // Holds off the listener while the copy is made.
    std::lock_guard lock(mutex_);
    return {errors_.begin(), errors_.end()};
}

}  // namespace outpost
