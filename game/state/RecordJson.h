#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace outpost {

/// Saved records keep their members in declaration order.
using RecordJson = nlohmann::ordered_json;

/// A member that is missing (or null) keeps its zero value; members not listed are ignored.
template <class T>
void ReadMember(const RecordJson& j, const char* name, T& out) {
    auto it = j.find(name);
    if (it != j.end() && !it->is_null()) it->get_to(out);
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
