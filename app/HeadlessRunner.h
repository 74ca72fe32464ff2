#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>

#include "app/StickScript.h"
#include "platform/plugins/PrivacyPopupPolicy.h"


namespace outpost {

class GameSession;

/// Runs the game (a `GameSession`) without a window on the manual clock at 60 frames per second,
/// round(seconds × 60) frames, and reports how many ran and the saved state at the end.
class HeadlessRunner {
public:
    struct Options {
        double seconds = 60;
        std::filesystem::path dataDir;
        std::filesystem::path assetsDir;
        bool autowork = false;
        /// Plays the stick from the first frame on, on game time, instead of leaving it at rest.
        std::optional<StickScript> stick;
        std::uint32_t seed = 1;
        /// How the privacy popup is answered when the game asks for consent.
        platform::PrivacyPopupPolicy privacyPopup{platform::PrivacyPopupPolicy::Kind::AcceptAfter, 1};
    };

    explicit HeadlessRunner(Options options) : options_(std::move(options)) {}
    /// Returns the process exit code (`ExitCode`). The summary goes to `out`; what the player
    /// must know (refusals, warnings and errors of the run) goes to `err`.
    int Run(std::ostream& out, std::ostream& err);
    int Run(std::ostream& out);

private:
    /// Stops early once it is clear that no level loaded.
    void RunFrames(GameSession& game) const;
    void PrintSummary(std::ostream& out, std::uint64_t frames) const;
    static void PrintConsent(std::ostream& out);

    Options options_;
};

}  // namespace outpost
