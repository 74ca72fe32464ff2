#pragma once

#include <string>
#include <string_view>

#include "engine/documents/StoredForm.h"

namespace outpost {

/// Saved records keep their members in registration order.
using RecordJson = engine::DocumentJson;

/// The compact stored text of a registered record (see engine::StoredForm).
template <class T>
std::string SerializeRecord(const T& record) {
    return engine::StoredForm<T>::Write(record).dump();
}

/// Parses a stored record; throws nlohmann::json::exception on text that is not such a record.
/// A member that is missing (or null) keeps its zero value; members not registered are ignored.
template <class T>
T DeserializeRecord(std::string_view text) {
    T record{};
    engine::StoredForm<T>::Read(RecordJson::parse(text), record, "record");
    return record;
}

}  // namespace outpost
