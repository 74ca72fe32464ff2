#pragma once

#include <nlohmann/json.hpp>

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/JsonDepth.h"
#include "engine/JsonNumber.h"

namespace outpost {

/// Saved records keep their members in declaration order.
using RecordJson = nlohmann::ordered_json;

/// Levels of JSON lists and objects a stored record may have; the game's own records use four.
inline constexpr std::size_t kMaxRecordDepth = 32;

/// A member that is missing (or null) keeps its zero value; members not listed are ignored. A
/// record that is not a JSON object, and a number member with a value its type cannot hold, throw.
template <class T>
void ReadMember(const RecordJson& j, const char* name, T& out) {
    if (!j.is_object()) {
        throw RecordJson::type_error::create(302, std::string("a record must be an object, not ") + j.type_name(), &j);
    }
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return;
    if constexpr ((std::integral<T> && !std::same_as<T, bool>) || std::floating_point<T>) {
        out = engine::JsonNumber::To<T>(*it, name);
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

/// Parses a stored record; throws nlohmann::json::exception on text that is not such a record,
/// nested deeper than kMaxRecordDepth included.
template <class T>
T DeserializeRecord(std::string_view text) {
    return engine::JsonDepth::Parse<RecordJson>(text, kMaxRecordDepth).template get<T>();
}

}  // namespace outpost
