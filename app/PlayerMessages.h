#pragma once

#include <iosfwd>
#include <mutex>

#include "engine/Debug.h"

namespace outpost {

/// While alive, copies the engine's warnings and errors to `out` (the player's console), unless
/// the engine log already goes to the console (`--verbose`). Thread-safe like the log itself.
class PlayerMessages {
public:
    explicit PlayerMessages(std::ostream& out);
    PlayerMessages(const PlayerMessages&) = delete;
    PlayerMessages& operator=(const PlayerMessages&) = delete;

private:
    std::ostream& out_;
    std::mutex mutex_;
    engine::Debug::Listening listening_;  // last: dropped first, before the stream it writes to
};

}  // namespace outpost
