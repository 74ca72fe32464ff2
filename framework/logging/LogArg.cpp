#include "framework/logging/LogArg.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace Talvik::FilteredLogger {
namespace {

struct NumberSpec {
    char kind = 0;      // 'D', 'F', 'X', 'x' or 0 for the default text
    int digits = -1;    // precision or minimum digits; -1 when not given
    int integerDigits = 1;
};

bool AllDigits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Standard specifiers ("D4", "F2", "X") and zero patterns ("00", "0.00").
NumberSpec ParseSpec(std::string_view pattern) {
    NumberSpec n;
    if (pattern.empty()) return n;
    char head = pattern.front();
    std::string_view tail = pattern.substr(1);
    if ((head == 'D' || head == 'd' || head == 'F' || head == 'f' || head == 'X' || head == 'x') &&
        tail.size() <= 2 && AllDigits(tail)) {
        n.kind = head == 'x' ? 'x' : static_cast<char>(head & ~0x20);
        if (!tail.empty()) std::from_chars(tail.data(), tail.data() + tail.size(), n.digits);
        return n;
    }
    auto dot = pattern.find('.');
    std::string_view whole = pattern.substr(0, dot);
    std::string_view fraction = dot == std::string_view::npos ? std::string_view{} : pattern.substr(dot + 1);
    if (whole.find_first_not_of('0') != std::string_view::npos ||
        fraction.find_first_not_of('0') != std::string_view::npos)
        return n;
    n.kind = 'F';
    n.integerDigits = static_cast<int>(whole.size());
    n.digits = static_cast<int>(fraction.size());
    return n;
}

void AppendPadded(std::string& out, std::string_view digits, int minimum, bool negative) {
    if (negative) out += '-';
    for (int i = static_cast<int>(digits.size()); i < minimum; ++i) out += '0';
    out += digits;
}

template <class T>
void AppendInteger(std::string& out, T value, const NumberSpec& pattern) {
    char buffer[72];
    bool negative = value < 0;
    auto magnitude = negative ? 0 - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    if (pattern.kind == 'F') {
        AppendPadded(out, std::string_view(buffer, std::to_chars(buffer, buffer + 72, magnitude).ptr - buffer),
                     pattern.integerDigits, negative);
        if (pattern.digits > 0) out.append(1, '.').append(static_cast<std::size_t>(pattern.digits), '0');
        return;
    }
    int base = pattern.kind == 'X' || pattern.kind == 'x' ? 16 : 10;
    if (base == 16) magnitude = static_cast<unsigned long long>(value), negative = false;
    auto end = std::to_chars(buffer, buffer + 72, magnitude, base).ptr;
    if (pattern.kind == 'X')
        for (char* c = buffer; c != end; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    AppendPadded(out, std::string_view(buffer, static_cast<std::size_t>(end - buffer)), pattern.digits, negative);
}

template <class T>
void AppendFloating(std::string& out, T value, const NumberSpec& pattern) {
    char buffer[128];
    if (pattern.kind != 'F' || !std::isfinite(value)) {
        auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        out.append(buffer, end);
        return;
    }
    int precision = pattern.digits < 0 ? 2 : pattern.digits;
    auto end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed, precision).ptr;
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    auto dot = text.find('.');
    std::string_view whole = text.substr(0, dot);
    AppendPadded(out, whole, pattern.integerDigits, std::signbit(value) && text.find_first_not_of("0.") != text.npos);
    if (dot != std::string_view::npos) out += text.substr(dot);
}

}  // namespace

void LogArg::AppendTo(std::string& out, std::string_view pattern) const {
    std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>) return;
            else if constexpr (std::is_same_v<T, bool>) out += value ? "True" : "False";
            else if constexpr (std::is_same_v<T, char>) out += value;
            else if constexpr (std::is_same_v<T, std::string_view>) out += value;
            else if constexpr (std::is_floating_point_v<T>) AppendFloating(out, value, ParseSpec(pattern));
            else AppendInteger(out, value, ParseSpec(pattern));
        },
        value_);
}

}  // namespace Talvik::FilteredLogger
