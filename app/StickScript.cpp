/*
 * Reads a text script of timed stick positions and plays it back on the input. Read loads the file
 * and hands its text to Parse, which cuts it into lines, drops comments, splits on semicolons and
 * has ReadStep check each piece. The first bad step rejects the whole script, with the reason in
 * `error`. During play, Apply asks At for the step that covers the elapsed time and sets the axes
 * and Space from it.
 */
#include "app/StickScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>

#include "engine/Input.h"
#include "engine/TextFile.h"

namespace outpost {
namespace {

// Frame times are sums of 1/60: a step of 2 s must not gain a frame from rounding.
constexpr double kTimeSlack = 1e-9;

// Accepts only text that is a finite number to its last character: "1.5x" leaves `stop` short of
// the end, and "inf" parses but is refused as not finite.
std::optional<double> Number(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t\r", i);
        if (start == std::string_view::npos) break;
        const std::size_t stop = std::min(text.find_first_of(" \t\r", start), text.size());
        words.push_back(text.substr(start, stop - start));
        i = stop;
    }
    return words;
}

// One step's text into a step, or the reason it is not one.
std::string ReadStep(std::string_view text, StickScript::Step& step) {
    const auto words = Words(text);
    if (words.size() != 3) return "expected \"seconds horizontal vertical\", got " + std::to_string(words.size()) + " values";
    const auto seconds = Number(words[0]);
    if (!seconds || *seconds <= 0) return "seconds must be a number above 0, not \"" + std::string(words[0]) + "\"";
    step.seconds = *seconds;
    const std::pair<const char*, float*> axes[] = {{"horizontal", &step.horizontal}, {"vertical", &step.vertical}};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string_view word = words[i + 1];
        const auto axis = Number(word);
        if (!axis || *axis < -1 || *axis > 1)
            return std::string(axes[i].first) + " must be a number from -1 to 1, not \"" + std::string(word) + "\"";
        *axes[i].second = static_cast<float>(*axis);
    }
    return {};
}

std::string_view WithoutComment(std::string_view line) { return line.substr(0, std::min(line.find('#'), line.size())); }

}  // namespace

std::optional<StickScript> StickScript::Parse(std::string_view text, std::string& error) {
    // Editors on some systems start UTF-8 text with a byte-order mark.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<Step> steps;
    int lineNumber = 0;
    // lineStart moves to lineEnd + 1, so after the last line it passes text.size() and the loop
    // ends, with or without a final newline.
    for (std::size_t lineStart = 0; lineStart <= text.size();) {
        const std::size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
        ++lineNumber;
        // Comments go before the split, so a semicolon inside one starts no step.
        const std::string_view line = WithoutComment(text.substr(lineStart, lineEnd - lineStart));
        for (std::size_t start = 0; start <= line.size();) {
            const std::size_t stop = std::min(line.find(';', start), line.size());
            const std::string_view part = line.substr(start, stop - start);
            start = stop + 1;
            // Blank lines and a trailing semicolon are allowed, and they do not count in the step
            // number of an error.
            if (Words(part).empty()) continue;
            Step step;
            if (std::string why = ReadStep(part, step); !why.empty()) {
                error = "line " + std::to_string(lineNumber) + ", step " + std::to_string(steps.size() + 1) + ": " + why;
                return std::nullopt;
            }
            steps.push_back(step);
        }
        lineStart = lineEnd + 1;
    }
    if (steps.empty()) {
        error = "no steps; write \"seconds horizontal vertical\" for each";
        return std::nullopt;
    }
    return StickScript(std::move(steps));
}

std::optional<StickScript> StickScript::Read(const std::filesystem::path& file, std::string& error) {
    // Told apart from a file that cannot be read at all: the size is what to change.
    std::error_code ec;
    // file_size must run before `ec` is read: on failure it returns the largest value, and `!ec`
    // keeps that from passing for an oversized file.
    if (engine::TextFile::IsRegular(file) && std::filesystem::file_size(file, ec) > kMaxFileBytes && !ec) {
        error = "'" + file.string() + "' is larger than " + std::to_string(kMaxFileBytes) + " bytes, more than a stick script may hold";
        return std::nullopt;
    }
    std::string why;
    const auto text = engine::TextFile::Read(file, kMaxFileBytes, why);
    if (!text) {
        error = "cannot read '" + file.string() + "'";
        return std::nullopt;
    }
    auto script = Parse(*text, error);
    if (!script) error = file.string() + ": " + error;
    return script;
}

StickScript::Step StickScript::At(double elapsed) const {
    double end = 0;
    for (const Step& step : steps_) {
        end += step.seconds;
        // Each step covers the time up to, but not including, its end: with steps of 2 s and 1 s,
        // 1.9 falls in the first, 2.0 in the second, and 3.0 gets a default Step. The slack makes
        // 1.9999999999 count as 2.
        if (elapsed + kTimeSlack < end) return step;
    }
    return {};
}

void StickScript::Apply(double elapsed, engine::InputState& input) const {
    const Step step = At(elapsed);
    input.SetAxis("Horizontal", step.horizontal);
    input.SetAxis("Vertical", step.vertical);
    // Set on each call, so Space is released as soon as both axes are 0.
    input.SetKey(engine::KeyCode::Space, step.horizontal != 0 || step.vertical != 0);
}

}  // namespace outpost
