#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

namespace engine {

/// Checked reading of a JSON number into a C++ number. The library converts a number to a
/// narrower type without a check (a double beyond an int's range is undefined behaviour, -1 wraps
/// to a huge unsigned), so files edited by hand go through here. Failures throw the library's
/// own exceptions, which the readers of records and nodes already catch.
class JsonNumber {
public:
    /// A whole number that T can hold (also written as a double, like 3.0).
    template <std::integral T, class Json>
    static T To(const Json& value, const char* name) {
        if (value.is_number_integer()) {
            if (value.is_number_unsigned()) {
                if (value.template get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                    return static_cast<T>(value.template get<std::uint64_t>());
            } else {
                const auto n = value.template get<std::int64_t>();
                if (std::in_range<T>(n)) return static_cast<T>(n);
            }
        } else if (value.is_number_float()) {
            const double d = value.template get<double>();
            // Both bounds are powers of two, so they are exact as doubles.
            const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
            const double lowest = std::numeric_limits<T>::is_signed ? -limit : 0.0;
            if (std::trunc(d) == d && d >= lowest && d < limit) return static_cast<T>(d);
        } else {
            throw Json::type_error::create(
                302, std::string("member \"") + name + "\" must be a number, not " + value.type_name(), &value);
        }
        throw Json::out_of_range::create(
            406, std::string("member \"") + name + "\" holds " + value.dump() + ", not a whole number in range", &value);
    }

    /// Any number within T's range; infinities and NaN pass as they are.
    template <std::floating_point T, class Json>
    static T To(const Json& value, const char* name) {
        if (!value.is_number()) {
            throw Json::type_error::create(
                302, std::string("member \"") + name + "\" must be a number, not " + value.type_name(), &value);
        }
        const auto d = value.template get<double>();
        if (!std::isfinite(d) || std::abs(d) <= static_cast<double>(std::numeric_limits<T>::max())) return static_cast<T>(d);
        throw Json::out_of_range::create(
            406, std::string("member \"") + name + "\" holds " + value.dump() + ", beyond the range of its type", &value);
    }
};

}  // namespace engine
