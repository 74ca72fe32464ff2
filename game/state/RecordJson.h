#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/JsonDepth.h"
#include "engine/documents/ParsedDocument.h"
#include "engine/documents/StoredForm.h"

namespace outpost {

/// Saved records keep their members in registration order.
using RecordJson = engine::DocumentJson;

/// Levels of JSON lists and objects a stored record may have; the game's own records use four.
inline constexpr std::size_t kMaxRecordDepth = 32;

/// The compact stored text of a registered record (see engine::StoredForm).
template <class T>
std::string SerializeRecord(const T& record) {
    return engine::StoredForm<T>::Write(record).dump();
}

/// Parses a stored record; throws nlohmann::json::exception on text that is not such a record,
/// nested deeper than kMaxRecordDepth included. A member that is missing (or null) keeps its zero
/// value; members not registered are ignored.
template <class T>
T DeserializeRecord(std::string_view text) {
    T record{};
    engine::ParsedDocument parsed;
    if (!parsed.Parse(text, kMaxRecordDepth)) {
        // Refused text is parsed again only to throw the tree parser's own error, with its position.
        (void)engine::JsonDepth::Parse<RecordJson>(text, kMaxRecordDepth);
        throw RecordJson::parse_error::create(101, 0, "unreadable record text", static_cast<const RecordJson*>(nullptr));
    }
    engine::StoredForm<T>::Read(parsed.root(), record, "record");
    return record;
}

}  // namespace outpost
