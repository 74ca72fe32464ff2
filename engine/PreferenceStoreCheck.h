#pragma once

#include <filesystem>
#include <string>

namespace engine {

/// What a preference file must pass before the store uses it, and the move that keeps a file
/// that fails: the player's old data is set aside, never dropped.
class PreferenceStoreCheck {
public:
    enum class Outcome {
        Sound,   ///< usable; an empty database is sound (the table gets made)
        Bad,     ///< damaged or of another layout: move it aside
        Failed,  ///< could not be checked (busy, I/O): leave it alone
    };
    struct Verdict {
        Outcome outcome = Outcome::Sound;
        std::string reason;
    };

    /// Integrity, the layout of the preferences table and a file format this build can write, of
    /// `file` as it lies on disk: the check neither replays nor resets its journal, so a bad file
    /// is kept exactly as found.
    static Verdict Check(const std::filesystem::path& file);

    /// Renames `file` and its -wal and -shm companions to `<file>.unreadable-<UTC stamp>` (with a
    /// counter if taken). Returns the new name of the file, or an empty path with `error` set.
    static std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& error);
};

}  // namespace engine
