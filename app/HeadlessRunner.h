#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>

namespace outpost {

/// Runs the game without a window on the manual clock at 60 frames per second, round(seconds × 60)
/// frames, and reports how many ran and the saved state at the end.
class HeadlessRunner {
public:
    struct Options {
        double seconds = 60;
        std::filesystem::path dataDir;
        std::filesystem::path assetsDir;
        bool autowork = false;
        std::uint32_t seed = 1;
    };

    explicit HeadlessRunner(Options options) : options_(std::move(options)) {}
    /// Returns the process exit code.
    int Run(std::ostream& out);

private:
    void PrintSummary(std::ostream& out, std::uint64_t frames) const;

    Options options_;
};

}  // namespace outpost
