#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace Talvik::FilteredLogger {

/// One argument of a formatted entry. Does not own text: valid only during the log call.
class LogArg {
public:
    LogArg() = default;
    template <std::integral T>
    LogArg(T value) : value_(Widen(value)), bytes_(sizeof(T)) {}  // NOLINT: implicit by design
    template <std::floating_point T>
    LogArg(T value) : value_(Widen(value)) {}  // NOLINT
    template <class E>
        requires std::is_enum_v<E>
    LogArg(E value) : LogArg(static_cast<std::underlying_type_t<E>>(value)) {}  // NOLINT
    LogArg(const char* text) : value_(std::string_view(text ? text : "")) {}  // NOLINT
    LogArg(std::string_view text) : value_(text) {}  // NOLINT
    LogArg(const std::string& text) : value_(std::string_view(text)) {}  // NOLINT

    /// Appends the text form; `pattern` is the part after ':' in a placeholder ("00", "F2", "X").
    void AppendTo(std::string& out, std::string_view pattern) const;

private:
    using Value = std::variant<std::monostate, long long, unsigned long long, float, double, bool, char,
                               std::string_view>;

    template <class T>
    static Value Widen(T value) {
        if constexpr (std::same_as<T, bool> || std::same_as<T, char> || std::same_as<T, float>) return value;
        else if constexpr (std::floating_point<T>) return static_cast<double>(value);
        else if constexpr (std::is_signed_v<T>) return static_cast<long long>(value);
        else return static_cast<unsigned long long>(value);
    }

    Value value_;
    std::uint8_t bytes_ = 0;  ///< an integer's own width, which hexadecimal text shows
};

}  // namespace Talvik::FilteredLogger
