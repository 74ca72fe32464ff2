#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class InputState;
}

namespace outpost {

/// A scripted stick for runs without a player: steps of (seconds, horizontal, vertical) held one
/// after another on game time, then the stick at rest. Space is held exactly while the stick is
/// deflected, as the touch stick holds it, so letting go inside a mission zone starts its work.
class StickScript {
public:
    struct Step {
        double seconds = 0;
        float horizontal = 0;
        float vertical = 0;
        bool operator==(const Step&) const = default;
    };
    explicit StickScript(std::vector<Step> steps) : steps_(std::move(steps)) {}

    /// A longer script file is refused before it is read.
    static constexpr std::size_t kMaxFileBytes = 1u << 20;

    /// Reads steps written "seconds horizontal vertical", one a line or separated by ';'; '#'
    /// starts a comment, a UTF-8 byte-order mark at the start is skipped. Seconds are above 0,
    /// the axes from -1 to 1. Without a script, `error` says where and why.
    static std::optional<StickScript> Parse(std::string_view text, std::string& error);
    /// Parses the file's text; a file that cannot be read (or is not a regular file, or is
    /// larger than kMaxFileBytes) is an error too.
    static std::optional<StickScript> Read(const std::filesystem::path& file, std::string& error);

    /// The stick `elapsed` seconds of game time into the script; at rest once it is over.
    Step At(double elapsed) const;
    /// Sets the axes and Space for a frame that starts `elapsed` seconds into the script.
    void Apply(double elapsed, engine::InputState& input) const;
    const std::vector<Step>& steps() const { return steps_; }

private:
    std::vector<Step> steps_;
};

}  // namespace outpost
