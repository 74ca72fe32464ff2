#pragma once

#include <deque>
#include <iosfwd>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Debug.h"

namespace outpost {

/// While alive, copies the engine's warnings and errors to `out` (the player's console), unless
/// the engine log already goes to the console (`--verbose`). Thread-safe like the log itself.
class PlayerMessages {
public:
    explicit PlayerMessages(std::ostream& out);
    PlayerMessages(const PlayerMessages&) = delete;
    PlayerMessages& operator=(const PlayerMessages&) = delete;

    /// The last errors logged while alive, oldest first, for a screen that says why.
    std::vector<std::string> LastErrors() const;

private:
    static constexpr std::size_t kKeptErrors = 8;

    std::ostream& out_;
    mutable std::mutex mutex_;
    std::deque<std::string> errors_;
    engine::Debug::Listening listening_;  // last: dropped first, before the stream it writes to
};

}  // namespace outpost
