/*
 * Reads one document value from either of two sources: a JSON tree when json_ is set, otherwise
 * the words of a parsed tape starting at index_. Scalar reads decode the word at index_ and, for
 * numbers, the raw bits in the word after it. Lists and objects are crossed by jumping from one
 * value to the word after it, so lookups and walks are linear. Failed reads throw the JSON
 * library's own exceptions, so callers can handle both sources with one catch.
 */
#include "engine/documents/DocumentValue.h"

#include <string>

namespace engine {
namespace {
// The count takes the 24 bits above the 32-bit end index in an opening bracket's word, so
// 16,777,215 can mean that many or more.
constexpr std::uint64_t kCountMask = 0xFF'FFFFu;  // a tape count this large is saturated
}  // namespace

const char* DocumentValue::type_name() const {
    if (json_) return json_->type_name();
    switch (Letter()) {
        case 'n': return "null";
        case 't':
        case 'f': return "boolean";
        case '"': return "string";
        case '[': return "array";
        case '{': return "object";
        default: return "number";
    }
}

// DocumentLibrary catches the library's exception base while building and rewords it as a
// DocumentError at the builder's pointer, so this must stay a library exception.
void DocumentValue::WrongKind(const char* wanted) const {
    throw DocumentJson::type_error::create(302, std::string("type must be ") + wanted + ", but is " + type_name(),
                                           static_cast<const DocumentJson*>(nullptr));
}

bool DocumentValue::boolean() const {
    if (json_) return json_->get<bool>();
    if (!is_boolean()) WrongKind("boolean");
    return Letter() == 't';
}

std::int64_t DocumentValue::integer() const {
    if (json_) return json_->get<std::int64_t>();
    // The cast drops the fraction: 2.9 reads as 2, -2.9 as -2.
    if (Letter() == 'd') return static_cast<std::int64_t>(number());
    if (!is_number_integer()) WrongKind("number");
    return Signed();
}

std::uint64_t DocumentValue::unsignedInteger() const {
    if (json_) return json_->get<std::uint64_t>();
    if (Letter() == 'd') return static_cast<std::uint64_t>(number());
    if (!is_number_integer()) WrongKind("number");
    // The raw word is returned whatever its sign, so a stored -1 reads as 18446744073709551615.
    return tape_.words[index_ + 1];
}

double DocumentValue::number() const {
    if (json_) return json_->get<double>();
    switch (Letter()) {
        // Beyond 2^53 not every integer fits a double, so large ones are rounded.
        case 'l': return static_cast<double>(Signed());
        case 'u': return static_cast<double>(tape_.words[index_ + 1]);
        case 'd': return std::bit_cast<double>(tape_.words[index_ + 1]);
        default: WrongKind("number");
    }
}

std::string_view DocumentValue::text() const {
    if (json_) return json_->get_ref<const std::string&>();
    if (!is_string()) WrongKind("string");
    return TapeText();
}

std::size_t DocumentValue::size() const {
    // The library counts a plain scalar as size 1; the kind check makes it 0 here, matching the
    // tape branch.
    if (json_) return json_->is_array() || json_->is_object() ? json_->size() : 0;
    if (!is_array() && !is_object()) return 0;
    const std::uint64_t count = (Payload() >> 32) & kCountMask;
    if (count < kCountMask) return count;
    std::size_t counted = 0;
    if (is_array()) {
        // Both iterators are copies, so they outlive the temporary Items they came from.
        for (auto it = Items(*this).begin(), end = Items(*this).end(); it != end; ++it) ++counted;
    } else {
        for (auto it = Members(*this).begin(), end = Members(*this).end(); it != end; ++it) ++counted;
    }
    return counted;
}

std::optional<DocumentValue> DocumentValue::Find(std::string_view key) const {
    if (json_) {
        if (!json_->is_object()) return std::nullopt;
        auto it = json_->find(key);
        if (it == json_->end()) return std::nullopt;
        return DocumentValue(*it);
    }
    if (!is_object()) return std::nullopt;
    // Parsed objects hold each key once (ParsedDocument rewrites those that repeat one).
    const std::size_t end = static_cast<std::uint32_t>(Payload()) - 1;
    // For {"a":1,"b":true} opening at word 10, the keys sit at 11 and 14, the values at 12 and 15,
    // and the closing brace at 16, which is `end`.
    for (std::size_t at = index_ + 1; at < end;) {
        const DocumentValue name(tape_, at);
        const DocumentValue value(tape_, at + 1);
        if (name.TapeText() == key) return value;
        at = value.After();
    }
    return std::nullopt;
}

DocumentValue DocumentValue::at(std::string_view key) const {
    if (auto found = Find(key)) return *found;
    // Find gives none both for a missing key and for a non-object; checking the kind now picks the
    // right error.
    if (!is_object()) WrongKind("object");
    throw DocumentJson::out_of_range::create(403, "key '" + std::string(key) + "' not found",
                                             static_cast<const DocumentJson*>(nullptr));
}

DocumentJson DocumentValue::ToJson() const {
    if (json_) return *json_;
    switch (Letter()) {
        case 'n': return nullptr;
        case 't': return true;
        case 'f': return false;
        // The tree keeps integers that are not negative as unsigned ones, as its parser does.
        case 'l': return Signed() >= 0 ? DocumentJson(static_cast<std::uint64_t>(Signed())) : DocumentJson(Signed());
        case 'u': return tape_.words[index_ + 1];
        case 'd': return number();
        case '"': return std::string(TapeText());
        case '[': {
            DocumentJson out = DocumentJson::array();
            for (DocumentValue item : items()) out.push_back(item.ToJson());
            return out;
        }
        default: {
            DocumentJson out = DocumentJson::object();
            // The key is copied because its view points into the tape's strings, while the tree
            // must own its text.
            for (const Member& member : members()) out[std::string(member.key)] = member.value.ToJson();
            return out;
        }
    }
}

DocumentValue::Items::Items(const DocumentValue& list) {
    if (list.json_) {
        begin_.json_ = end_.json_ = list.json_;
        end_.index_ = list.json_->is_array() ? list.json_->size() : 0;
        return;
    }
    begin_.tape_ = end_.tape_ = list.tape_;
    if (!list.is_array()) {
        begin_.index_ = end_.index_ = list.index_;
        return;
    }
    // An empty list opening at word 5 closes at 6, so begin and end are both 6 and nothing is
    // visited.
    begin_.index_ = list.index_ + 1;
    end_.index_ = list.After() - 1;  // the closing bracket
}

DocumentValue::Members::Members(const DocumentValue& object) {
    if (object.json_) {
        begin_.json_ = end_.json_ = object.json_;
        const bool isObject = object.json_->is_object();
        // Only begin_ needs a tree iterator: equality compares index_ and json_, and index_ counts
        // the steps up to the object's size.
        begin_.at_ = isObject ? object.json_->begin() : DocumentJson::const_iterator();
        end_.index_ = isObject ? object.json_->size() : 0;
        return;
    }
    begin_.tape_ = end_.tape_ = object.tape_;
    if (!object.is_object()) {
        begin_.index_ = end_.index_ = object.index_;
        return;
    }
    begin_.index_ = object.index_ + 1;
    end_.index_ = object.After() - 1;
}

}  // namespace engine
