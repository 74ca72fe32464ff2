#include "framework/logging/CallerCategories.h"

namespace Talvik::FilteredLogger {
namespace {

// "void A::f() [with T = int]" -> "void A::f()"
std::string_view WithoutTemplateNote(std::string_view s) {
    auto with = s.rfind(" [with ");
    return with == std::string_view::npos ? s : s.substr(0, with);
}

// End of the function's name: the first '(' outside template brackets.
std::size_t NameEnd(std::string_view s) {
    // Most names carry no template arguments: one search then suffices.
    std::size_t paren = s.find('(');
    if (s.find('<') >= paren) return paren == std::string_view::npos ? s.size() : paren;
    int angle = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '<') ++angle;
        else if (c == '>' && angle > 0) --angle;
        else if (c == '(' && angle == 0) return i;
    }
    return s.size();
}

// Start of the name: after the last blank outside template brackets (the return type ends there).
std::size_t NameStart(std::string_view s, std::size_t end) {
    int angle = 0;
    for (std::size_t i = end; i-- > 0;) {
        char c = s[i];
        if (c == '>') ++angle;
        else if (c == '<' && angle > 0) --angle;
        else if ((c == ' ' || c == '*' || c == '&') && angle == 0) return i + 1;
    }
    return 0;
}

std::string_view WithoutTemplateArgs(std::string_view part) {
    auto open = part.find('<');
    return open == std::string_view::npos || open == 0 ? part : part.substr(0, open);
}

bool IsCompilerGenerated(std::string_view part) { return part.empty() || part.front() == '{' || part.front() == '<'; }

}  // namespace

std::vector<std::string_view> CallerCategories::QualifiedParts(std::string_view signature) {
    std::string_view s = WithoutTemplateNote(signature);
    std::size_t end = NameEnd(s);
    std::size_t start = NameStart(s, end);
    std::string_view name = s.substr(start, end - start);
    std::vector<std::string_view> parts;
    parts.reserve(8);
    int angle = 0;
    std::size_t from = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        bool atEnd = i == name.size();
        if (!atEnd && name[i] == '<') ++angle;
        if (!atEnd && name[i] == '>' && angle > 0) --angle;
        if (atEnd || (angle == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':')) {
            std::string_view part = WithoutTemplateArgs(name.substr(from, i - from));
            if (!IsCompilerGenerated(part)) parts.push_back(part);
            from = i + 2;
            if (!atEnd) ++i;
        }
    }
    return parts;
}

std::vector<std::string> CallerCategories::FromFunctionName(std::string_view signature) {
    std::vector<std::string_view> parts = QualifiedParts(signature);
    if (parts.empty()) return {};
    // Type::Method or a free function: no namespace, so the first part alone.
    if (parts.size() <= 2) return {std::string(parts.front())};
    // Every category is a prefix of the full dotted name, which is built once at its final size.
    std::string full;
    std::size_t length = parts.size() - 1;
    for (std::string_view part : parts) length += part.size();
    full.reserve(length);
    std::vector<std::string> categories;
    categories.reserve(parts.size());
    for (std::string_view part : parts) {
        if (!full.empty()) full += '.';
        full += part;
        if (categories.size() + 1 < parts.size()) categories.push_back(full);
    }
    categories.push_back(std::move(full));
    return categories;
}

}  // namespace Talvik::FilteredLogger
