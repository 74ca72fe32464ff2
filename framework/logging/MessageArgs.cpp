/*
 * Captures a log call's format and arguments and later expands them into text. With stores up to
 * three arguments inline and refers to a longer list by span; GetMessage picks the matching source
 * and hands it to Format. Format copies literal text, and for each placeholder calls
 * ParsePlaceholder and then AppendAligned. Malformed placeholders stay in the text instead of
 * raising an error.
 */
#include "framework/logging/MessageArgs.h"

#include <charconv>
#include <optional>

namespace Talvik::FilteredLogger {
namespace {

struct Placeholder {
    std::size_t index = 0;
    int alignment = 0;  // > 0 pads on the left, < 0 on the right
    std::string_view pattern;
    std::size_t length = 0;  // from '{' to '}' inclusive
};

std::string_view Trimmed(std::string_view s, bool front) {
    while (front && !s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Parses "{index[,alignment][:pattern]}" at the start of `s`; none when it is not a placeholder.
// Blanks may follow the index, the comma and the alignment, as in standard composite formatting.
std::optional<Placeholder> ParsePlaceholder(std::string_view s) {
    // The caller guarantees that s starts with '{', so close is at least 1 and the subtraction
    // below cannot wrap. The first '}' ends the placeholder, so a pattern cannot contain one.
    auto close = s.find('}');
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view body = s.substr(1, close - 1);
    Placeholder p;
    p.length = close + 1;
    auto colon = body.find(':');
    // The pattern is cut off before the comma is looked for, so "{0:#,0}" has the pattern "#,0"
    // and no alignment. "{1,-8:00}" gives index 1, alignment -8, pattern "00" and length 9.
    if (colon != std::string_view::npos) p.pattern = body.substr(colon + 1), body = body.substr(0, colon);
    auto comma = body.find(',');
    std::string_view index = Trimmed(body.substr(0, comma), false);
    auto [end, error] = std::from_chars(index.data(), index.data() + index.size(), p.index);
    // The whole text must be a number: "{}", "{0x}", "{-1}" and an index too large for size_t are
    // all rejected, as is a blank before the index.
    if (index.empty() || error != std::errc{} || end != index.data() + index.size()) return std::nullopt;
    if (comma != std::string_view::npos) {
        std::string_view align = Trimmed(body.substr(comma + 1), true);
        auto [alignEnd, alignError] = std::from_chars(align.data(), align.data() + align.size(), p.alignment);
        if (align.empty() || alignError != std::errc{} || alignEnd != align.data() + align.size())
            return std::nullopt;
    }
    return p;
}

void AppendAligned(std::string& out, const LogArg& arg, const Placeholder& p) {
    std::size_t start = out.size();
    arg.AppendTo(out, p.pattern);
    auto width = static_cast<std::size_t>(p.alignment < 0 ? -p.alignment : p.alignment);
    std::size_t written = out.size() - start;
    if (written >= width) return;
    // Padding goes in at start, before the argument's text but after earlier output. With two
    // characters written, alignment 5 puts three blanks in front and -5 puts three behind.
    if (p.alignment > 0) out.insert(start, width - written, ' ');
    else out.append(width - written, ' ');
}

// A placeholder whose index has no argument is kept as written rather than failing the entry.
std::string Format(std::string_view format, std::span<const LogArg> args) {
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    std::size_t i = 0;
    while (i < format.size()) {
        std::size_t brace = i;
        while (brace < format.size() && format[brace] != '{' && format[brace] != '}') ++brace;
        out.append(format.substr(i, brace - i));  // literal text in one piece
        if (brace == format.size()) break;
        i = brace;
        char c = format[i];
        // Checked before placeholders, so "{{0}}" yields "{0}" and no argument is used.
        if (i + 1 < format.size() && format[i + 1] == c) {  // "{{" or "}}"
            out += c;
            i += 2;
            continue;
        }
        auto p = c == '{' ? ParsePlaceholder(format.substr(i)) : std::nullopt;
        if (!p || p->index >= args.size()) {
            // Only the brace is emitted and scanning resumes right after it. With one argument,
            // "{5}" comes out unchanged, piece by piece, and a valid placeholder further on is
            // still expanded.
            out += c;
            ++i;
            continue;
        }
        AppendAligned(out, args[p->index], *p);
        i += p->length;
    }
    return out;
}

}  // namespace

MessageArgs MessageArgs::With(std::string_view format, std::span<const LogArg> args) {
    MessageArgs m;
    m.format = format;
    if (args.size() > 3) {
        m.argsCount = UseParameters;
        // The span is stored without copying the arguments, so the caller's array must still exist
        // when GetMessage runs.
        m.parameters = args;
        return m;
    }
    m.argsCount = static_cast<std::uint16_t>(args.size());
    if (args.size() > 0) m.arg1 = args[0];
    if (args.size() > 1) m.arg2 = args[1];
    if (args.size() > 2) m.arg3 = args[2];
    return m;
}

std::string MessageArgs::GetMessage() const {
    if (argsCount == UseParameters) return Format(format, parameters);
    // Braces are not processed on this path, so "{{x}}" keeps its doubled braces.
    if (argsCount == 0) return std::string(format);
    const LogArg args[] = {arg1, arg2, arg3};
    // The span covers only the arguments supplied, so with two of them "{2}" stays as written. The
    // cap at 3 keeps a larger count in this public field from reading past the array.
    return Format(format, std::span<const LogArg>(args, argsCount > 3 ? 3 : argsCount));
}

}  // namespace Talvik::FilteredLogger
