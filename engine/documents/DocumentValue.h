#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "engine/documents/DocumentJson.h"

namespace engine {

/// One value of a document being read, as a view: either into a ParsedDocument (files are read
/// this way, with no tree built and nothing allocated per value) or into a JSON tree made in code.
/// Cheap to copy; valid while what it views lives. Reading a value as the wrong kind throws the
/// JSON library's type_error, as reading the tree would.
class DocumentValue {
public:
    /// The packed form a ParsedDocument holds: 64-bit words, a kind letter in the top byte.
    struct Tape {
        const std::uint64_t* words = nullptr;
        const std::uint8_t* strings = nullptr;
    };
    struct Member;
    class Items;
    class Members;

    DocumentValue(const DocumentJson& json) : json_(&json) {}  // a tree reads as a value
    DocumentValue(Tape tape, std::size_t index) : tape_(tape), index_(index) {}

    bool is_null() const { return json_ ? json_->is_null() : Letter() == 'n'; }
    bool is_boolean() const { return json_ ? json_->is_boolean() : Letter() == 't' || Letter() == 'f'; }
    bool is_number() const { return is_number_integer() || is_number_float(); }
    /// A whole number written without fraction or exponent, of either sign.
    bool is_number_integer() const { return json_ ? json_->is_number_integer() : Letter() == 'l' || Letter() == 'u'; }
    /// An integer that is not negative.
    bool is_number_unsigned() const {
        return json_ ? json_->is_number_unsigned() : Letter() == 'u' || (Letter() == 'l' && Signed() >= 0);
    }
    bool is_number_float() const { return json_ ? json_->is_number_float() : Letter() == 'd'; }
    bool is_string() const { return json_ ? json_->is_string() : Letter() == '"'; }
    bool is_array() const { return json_ ? json_->is_array() : Letter() == '['; }
    bool is_object() const { return json_ ? json_->is_object() : Letter() == '{'; }
    /// The library's name of the kind: "null", "boolean", "number", "string", "array", "object".
    const char* type_name() const;

    bool boolean() const;
    /// An integer (see is_number_integer) as a signed one; one past its range wraps.
    std::int64_t integer() const;
    /// An integer that is not negative (see is_number_unsigned).
    std::uint64_t unsignedInteger() const;
    /// Any number.
    double number() const;
    std::string_view text() const;

    /// Items of a list, members of an object; 0 for anything else.
    std::size_t size() const;
    bool empty() const { return size() == 0; }
    /// The items of a list, in order.
    Items items() const;
    /// The members of an object, in written order.
    Members members() const;
    /// The member named `key` of an object; none when it has no such member or is no object.
    std::optional<DocumentValue> Find(std::string_view key) const;
    bool contains(std::string_view key) const { return Find(key).has_value(); }
    /// As Find, throwing the library's out_of_range when the member is missing.
    DocumentValue at(std::string_view key) const;

    /// The value as a tree (for messages and for readers written against the tree).
    DocumentJson ToJson() const;
    operator DocumentJson() const { return ToJson(); }  // for readers written against the tree
    std::string dump() const { return ToJson().dump(); }

private:
    friend class Items;
    friend class Members;

    char Letter() const { return static_cast<char>(tape_.words[index_] >> 56); }
    std::uint64_t Payload() const { return tape_.words[index_] & 0x00FF'FFFF'FFFF'FFFFu; }
    std::int64_t Signed() const { return std::bit_cast<std::int64_t>(tape_.words[index_ + 1]); }
    /// The word after this value (and all it holds).
    std::size_t After() const {
        switch (Letter()) {
            case '[':
            case '{': return static_cast<std::uint32_t>(Payload());
            case 'l':
            case 'u':
            case 'd': return index_ + 2;
            default: return index_ + 1;
        }
    }
    std::string_view TapeText() const {
        const std::uint8_t* at = tape_.strings + Payload();
        std::uint32_t length;
        std::memcpy(&length, at, sizeof length);
        return {reinterpret_cast<const char*>(at + sizeof length), length};
    }
    [[noreturn]] void WrongKind(const char* wanted) const;

    const DocumentJson* json_ = nullptr;
    Tape tape_;
    std::size_t index_ = 0;
};

struct DocumentValue::Member {
    std::string_view key;
    DocumentValue value;
};

/// The items of a list, walked in order (indexing a parsed list would walk it every time).
class DocumentValue::Items {
public:
    class iterator {
    public:
        DocumentValue operator*() const;
        iterator& operator++();
        bool operator==(const iterator& other) const { return index_ == other.index_ && json_ == other.json_; }

    private:
        friend class Items;
        DocumentValue::Tape tape_;
        std::size_t index_ = 0;  // tape word, or position in the tree's list
        const DocumentJson* json_ = nullptr;
    };

    explicit Items(const DocumentValue& list);
    iterator begin() const { return begin_; }
    iterator end() const { return end_; }

private:
    iterator begin_;
    iterator end_;
};

/// The members of an object in written order.
class DocumentValue::Members {
public:
    class iterator {
    public:
        Member operator*() const;
        iterator& operator++();
        bool operator==(const iterator& other) const { return index_ == other.index_ && json_ == other.json_; }

    private:
        friend class Members;
        DocumentValue::Tape tape_;
        std::size_t index_ = 0;
        const DocumentJson* json_ = nullptr;
        DocumentJson::const_iterator at_;
    };

    explicit Members(const DocumentValue& object);
    iterator begin() const { return begin_; }
    iterator end() const { return end_; }

private:
    iterator begin_;
    iterator end_;
};

// Walking is inline: every reader walks every member and item of a document.
inline DocumentValue DocumentValue::Items::iterator::operator*() const {
    return json_ ? DocumentValue((*json_)[index_]) : DocumentValue(tape_, index_);
}

inline DocumentValue::Items::iterator& DocumentValue::Items::iterator::operator++() {
    index_ = json_ ? index_ + 1 : DocumentValue(tape_, index_).After();
    return *this;
}

inline DocumentValue::Member DocumentValue::Members::iterator::operator*() const {
    if (json_) return {at_.key(), DocumentValue(at_.value())};
    return {DocumentValue(tape_, index_).TapeText(), DocumentValue(tape_, index_ + 1)};
}

inline DocumentValue::Members::iterator& DocumentValue::Members::iterator::operator++() {
    if (json_) {
        ++at_;
        ++index_;
    } else {
        index_ = DocumentValue(tape_, index_ + 1).After();
    }
    return *this;
}

inline DocumentValue::Items DocumentValue::items() const { return Items(*this); }
inline DocumentValue::Members DocumentValue::members() const { return Members(*this); }

}  // namespace engine
