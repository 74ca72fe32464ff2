#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>

#include "platform/plugins/PrivacyPopupPolicy.h"

namespace outpost {

/// Runs the game without a window on the manual clock at 60 frames per second and reports the
/// saved state at the end.
class HeadlessRunner {
public:
    struct Options {
        double seconds = 60;
        std::filesystem::path dataDir;
        std::filesystem::path assetsDir;
        bool autowork = false;
        std::uint32_t seed = 1;
        /// How the privacy popup is answered when the game asks for consent.
        platform::PrivacyPopupPolicy privacyPopup{platform::PrivacyPopupPolicy::Kind::AcceptAfter, 1};
    };

    explicit HeadlessRunner(Options options) : options_(std::move(options)) {}
    /// Returns the process exit code.
    int Run(std::ostream& out);

private:
    void PrintSummary(std::ostream& out, std::uint64_t frames) const;
    static void PrintConsent(std::ostream& out);

    Options options_;
};

}  // namespace outpost
