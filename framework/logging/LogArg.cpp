/*
 * Turns one log argument into text and appends it to the caller's string. AppendTo chooses the
 * writer by the type the argument holds. For numbers, ParseSpec first reduces the pattern to a
 * NumberSpec, which AppendInteger or AppendFloating then follows. An unknown pattern leaves the
 * spec at its defaults, so the number is still written.
 */
#include "framework/logging/LogArg.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace Talvik::FilteredLogger {
namespace {

struct NumberSpec {
    char kind = 0;      // 'D', 'F', 'X', 'x' or 0 for the default text
    int digits = -1;    // precision or minimum digits; -1 when not given
    // Least number of digits before the point; shorter numbers get leading zeros.
    int integerDigits = 1;
};

// Also true for empty text, which lets a bare "D" or "X" through without a digit count.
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
        // Clearing bit 0x20 turns an ASCII letter into its capital: 'd' (0x64) becomes 'D' (0x44).
        // 'x' keeps its case because it selects lowercase hex digits.
        n.kind = head == 'x' ? 'x' : static_cast<char>(head & ~0x20);
        if (!tail.empty()) std::from_chars(tail.data(), tail.data() + tail.size(), n.digits);
        return n;
    }
    auto dot = pattern.find('.');
    std::string_view whole = pattern.substr(0, dot);
    std::string_view fraction = dot == std::string_view::npos ? std::string_view{} : pattern.substr(dot + 1);
    // Any character other than a zero, a second dot included, means the default text.
    if (whole.find_first_not_of('0') != std::string_view::npos ||
        fraction.find_first_not_of('0') != std::string_view::npos)
        return n;
    // "00.000" gives two integer digits and three decimals, so 7 is written as 07.000.
    n.kind = 'F';
    n.integerDigits = static_cast<int>(whole.size());
    n.digits = static_cast<int>(fraction.size());
    return n;
}

// The sign goes before the zeros and does not count towards the minimum: -5 with minimum 3 gives
// -005. Longer numbers are not cut, and a minimum of -1 adds nothing.
void AppendPadded(std::string& out, std::string_view digits, int minimum, bool negative) {
    if (negative) out += '-';
    for (int i = static_cast<int>(digits.size()); i < minimum; ++i) out += '0';
    out += digits;
}

template <class T>
void AppendInteger(std::string& out, T value, const NumberSpec& pattern, std::size_t bytes) {
    char buffer[72];
    bool negative = value < 0;
    // Negating in unsigned arithmetic also works for the lowest signed value, whose positive
    // counterpart does not fit the signed type.
    auto magnitude = negative ? 0 - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    if (pattern.kind == 'F') {
        AppendPadded(out, std::string_view(buffer, std::to_chars(buffer, buffer + 72, magnitude).ptr - buffer),
                     pattern.integerDigits, negative);
        // An integer has no fraction, so its decimals are plain zeros: 7 with "F2" gives 7.00.
        if (pattern.digits > 0) out.append(1, '.').append(static_cast<std::size_t>(pattern.digits), '0');
        return;
    }
    int base = pattern.kind == 'X' || pattern.kind == 'x' ? 16 : 10;
    if (base == 16) {
        // Two's complement in the argument's own width: -1 as an int is FFFFFFFF.
        magnitude = static_cast<unsigned long long>(value);
        // The cast fills the upper bits of a negative value with ones, and the mask removes them:
        // a one-byte -1 gives FF. Eight-byte values skip it, since a shift by 64 is undefined.
        if (bytes < sizeof magnitude) magnitude &= (1ull << (8 * bytes)) - 1;
        negative = false;
    }
    auto end = std::to_chars(buffer, buffer + 72, magnitude, base).ptr;
    if (pattern.kind == 'X')
        for (char* c = buffer; c != end; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    AppendPadded(out, std::string_view(buffer, static_cast<std::size_t>(end - buffer)), pattern.digits, negative);
}

// The general format: `precision` significant digits without trailing zeros, in exponent form
// ("1E+20", "1E-05") when the decimal exponent is below -4 or not below the precision.
template <class T>
void AppendGeneral(std::string& out, T value, int precision) {
    // NaN and infinity must leave here, because their text has no 'e' for the parsing below to
    // find.
    if (std::isnan(value)) return (void)(out += "NaN");
    if (std::isinf(value)) return (void)(out += value < 0 ? "-Infinity" : "Infinity");
    char buffer[64];  // "-d.<precision - 1 digits>e-ddd"
    // One digit stands before the point, so precision - 1 after it makes `precision` in total:
    // 1234.5 at 7 gives 1.234500e+03.
    char* end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, precision - 1).ptr;
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    std::size_t e = text.find('e');
    int exponent = 0;
    // Skips the 'e' and its sign, because from_chars does not accept a '+'; the next line applies
    // a minus.
    std::from_chars(text.data() + e + 2, text.data() + text.size(), exponent);
    if (text[e + 1] == '-') exponent = -exponent;
    char digits[32];  // the significant digits alone, trailing zeros dropped
    std::size_t count = 0;
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.') digits[count++] = text[i];
    while (count > 1 && digits[count - 1] == '0') --count;
    std::string_view significant(digits, count);

    // Negative zero is written as plain 0.
    if (negative && significant != "0") out += '-';
    if (exponent < -4 || exponent >= precision) {
        out += significant.front();
        if (count > 1) out.append(1, '.').append(significant.substr(1));
        out += exponent < 0 ? "E-" : "E+";
        int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) out += '0';
        char exp[8];
        out.append(exp, std::to_chars(exp, exp + sizeof exp, magnitude).ptr);
    } else if (exponent < 0) {
        // 0.00125 has exponent -3 and digits 125: two zeros follow "0.", then the digits.
        out.append("0.").append(static_cast<std::size_t>(-exponent - 1), '0').append(significant);
    } else {
        // Exponent 3 means four digits before the point: 12345 becomes 1234.5, while 12 is filled
        // up to 1200.
        auto whole = static_cast<std::size_t>(exponent) + 1;
        out.append(significant.substr(0, whole));
        if (count > whole) out.append(1, '.').append(significant.substr(whole));
        else out.append(whole - count, '0');
    }
}

template <class T>
void AppendFloating(std::string& out, T value, const NumberSpec& pattern) {
    // 'D' and 'X' patterns do not apply to floating values and give the general form, as do NaN
    // and infinity under any pattern.
    if (pattern.kind != 'F' || !std::isfinite(value))
        return AppendGeneral(out, value, std::is_same_v<T, float> ? 7 : 15);
    char buffer[128];
    int precision = pattern.digits < 0 ? 2 : pattern.digits;
    // Formatted without its sign, so that AppendPadded can put the minus before the leading zeros.
    auto end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed, precision).ptr;
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    auto dot = text.find('.');
    std::string_view whole = text.substr(0, dot);
    // A value that rounds to zero loses its sign: -0.001 with "F2" gives 0.00, not -0.00.
    AppendPadded(out, whole, pattern.integerDigits, std::signbit(value) && text.find_first_not_of("0.") != text.npos);
    if (dot != std::string_view::npos) out += text.substr(dot);
}

}  // namespace

// Only numbers look at the pattern; an empty argument adds nothing.
void LogArg::AppendTo(std::string& out, std::string_view pattern) const {
    std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            // Bool and char need branches of their own, since the last one would write them as
            // numbers.
            if constexpr (std::is_same_v<T, std::monostate>) return;
            else if constexpr (std::is_same_v<T, bool>) out += value ? "True" : "False";
            else if constexpr (std::is_same_v<T, char>) out += value;
            else if constexpr (std::is_same_v<T, std::string_view>) out += value;
            else if constexpr (std::is_floating_point_v<T>) AppendFloating(out, value, ParseSpec(pattern));
            else AppendInteger(out, value, ParseSpec(pattern), bytes_);
        },
        value_);
}

}  // namespace Talvik::FilteredLogger
