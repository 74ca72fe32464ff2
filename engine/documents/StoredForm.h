#pragma once

#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/JsonNumber.h"
#include "engine/documents/DocumentJson.h"
#include "engine/documents/DocumentValue.h"

namespace engine {

/// How a field of a registered record is kept in a saved game, as against a document
/// (FieldCodec): every field is written, in registration order, and enumerations as their
/// numbers, so a save stays readable when a default or a member's name changes. Reading forgives
/// what the next build may write: a member missing or null keeps the value it had (a fresh
/// record's), members that are no field are ignored. A value its field cannot hold throws the JSON
/// library's exception, which the readers of saved games catch.
///
///   bool, integers, float, double, std::string     true, 12, 0.5, "text"
///   enumerations                                   their number
///   std::vector<T>                                 [value, ...]
///   registered records (RegisterRecord)            {"member": value, ...}
///
/// Other field kinds (references, templates, channels) have no stored form: a record holding one
/// cannot be saved.
template <class T, class Enable = void>
struct StoredForm;

namespace detail {
DocumentJson StoreRecord(std::type_index type, const void* record);
void RestoreRecord(std::type_index type, void* record, const DocumentValue& value);
[[noreturn]] void FailStoredKind(const char* kind, const DocumentValue& value);
}  // namespace detail

/// Whether T has a stored form; classes count as records until they are looked up.
template <class T>
constexpr bool kStored = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_class_v<T>;
template <class T>
constexpr bool kStored<std::vector<T>> = kStored<T>;
template <class T>
constexpr bool kStoredVector = false;
template <class T>
constexpr bool kStoredVector<std::vector<T>> = true;

template <>
struct StoredForm<bool> {
    static void Read(const DocumentValue& value, bool& out, const char*) { out = value.boolean(); }
    static DocumentJson Write(bool value) { return value; }
};

template <>
struct StoredForm<std::string> {
    static void Read(const DocumentValue& value, std::string& out, const char*) { out = value.text(); }
    static DocumentJson Write(const std::string& value) { return value; }
};

template <class T>
struct StoredForm<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    // A number's tree holds no allocation: the checked conversion reads that.
    static void Read(const DocumentValue& value, T& out, const char* member) { out = JsonNumber::To<T>(value.ToJson(), member); }
    static DocumentJson Write(T value) { return value; }
};

/// Any number of the underlying type reads, named member or not: a troop type a later build adds
/// survives a save made by this one.
template <class T>
struct StoredForm<T, std::enable_if_t<std::is_enum_v<T>>> {
    using Number = std::underlying_type_t<T>;
    static void Read(const DocumentValue& value, T& out, const char* member) {
        out = static_cast<T>(JsonNumber::To<Number>(value.ToJson(), member));
    }
    static DocumentJson Write(T value) { return static_cast<Number>(value); }
};

template <class T>
struct StoredForm<std::vector<T>> {
    static void Read(const DocumentValue& value, std::vector<T>& out, const char* member) {
        if (!value.is_array()) detail::FailStoredKind("array", value);
        std::vector<T> items(value.size());
        std::size_t i = 0;
        for (DocumentValue item : value.items()) StoredForm<T>::Read(item, items[i++], member);
        out = std::move(items);
    }
    static DocumentJson Write(const std::vector<T>& items) {
        DocumentJson out = DocumentJson::array();
        for (const auto& item : items) out.push_back(StoredForm<T>::Write(item));
        return out;
    }
};

/// Other classes are taken for records; one that was never registered as a record throws
/// std::logic_error when it is read or written.
template <class T>
struct StoredForm<T, std::enable_if_t<std::is_class_v<T> && !std::is_same_v<T, std::string> && !kStoredVector<T>>> {
    static void Read(const DocumentValue& value, T& out, const char*) { detail::RestoreRecord(typeid(T), &out, value); }
    static DocumentJson Write(const T& value) { return detail::StoreRecord(typeid(T), &value); }
};

}  // namespace engine
