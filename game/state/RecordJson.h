#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace outpost {

/// Saved records keep their members in declaration order.
using RecordJson = nlohmann::ordered_json;

namespace record_json_detail {

// The library converts a number to a narrower int without a check (a double beyond the int range
// is undefined behaviour), so an int member only takes a whole number it can hold.
template <std::integral T>
T ToInteger(const RecordJson& value, const char* name) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            if (value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                return static_cast<T>(value.get<std::uint64_t>());
        } else {
            const auto n = value.get<std::int64_t>();
            if (n >= std::numeric_limits<T>::min() && n <= std::numeric_limits<T>::max()) return static_cast<T>(n);
        }
    } else if (value.is_number_float()) {
        const double d = value.get<double>();
        // Both bounds are powers of two, so they are exact as doubles.
        const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
        const double lowest = std::numeric_limits<T>::is_signed ? -limit : 0.0;
        if (std::trunc(d) == d && d >= lowest && d < limit) return static_cast<T>(d);
    } else {
        throw RecordJson::type_error::create(
            302, std::string("member \"") + name + "\" must be a number, not " + value.type_name(), &value);
    }
    throw RecordJson::out_of_range::create(
        406, std::string("member \"") + name + "\" holds " + value.dump() + ", not a whole number in range", &value);
}

// A double beyond a float's range does not fit either (undefined behaviour again).
template <std::floating_point T>
T ToFloating(const RecordJson& value, const char* name) {
    if (!value.is_number()) {
        throw RecordJson::type_error::create(
            302, std::string("member \"") + name + "\" must be a number, not " + value.type_name(), &value);
    }
    const auto d = value.get<double>();
    if (!std::isfinite(d) || std::abs(d) <= static_cast<double>(std::numeric_limits<T>::max())) return static_cast<T>(d);
    throw RecordJson::out_of_range::create(
        406, std::string("member \"") + name + "\" holds " + value.dump() + ", beyond the range of its type", &value);
}

}  // namespace record_json_detail

/// A member that is missing (or null) keeps its zero value; members not listed are ignored. A
/// record that is not a JSON object, and a number member with a value its type cannot hold, throw.
template <class T>
void ReadMember(const RecordJson& j, const char* name, T& out) {
    if (!j.is_object()) {
        throw RecordJson::type_error::create(302, std::string("a record must be an object, not ") + j.type_name(), &j);
    }
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return;
    if constexpr (std::integral<T> && !std::same_as<T, bool>) {
        out = record_json_detail::ToInteger<T>(*it, name);
    } else if constexpr (std::floating_point<T>) {
        out = record_json_detail::ToFloating<T>(*it, name);
    } else {
        it->get_to(out);
    }
}

/// The compact stored text of a record.
template <class T>
std::string SerializeRecord(const T& record) {
    RecordJson j = record;
    return j.dump();
}

/// Parses a stored record; throws nlohmann::json::exception on text that is not such a record.
template <class T>
T DeserializeRecord(std::string_view text) {
    return RecordJson::parse(text).template get<T>();
}

}  // namespace outpost
