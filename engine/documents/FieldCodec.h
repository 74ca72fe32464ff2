#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/Assets.h"
#include "engine/Callbacks.h"
#include "engine/Color.h"
#include "engine/EventChannel.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"
#include "engine/documents/DocumentJson.h"
#include "engine/documents/DocumentValue.h"
#include "engine/documents/ReadContext.h"
#include "engine/documents/TypeDescription.h"
#include "engine/documents/WriteContext.h"

namespace engine {

struct Prefab;

/// How a field of type T is written in documents. Every kind the engine knows has one:
///   bool, integers, float, double, std::string                 true, 12, 0.5, "text"
///   registered enumerations (RegisterEnum)                     "SHOOTING" (or its number)
///   Vector3, Color                                             [x, y, z], [r, g, b, a]
///   Quaternion                                                 [x, y, z, w], or Euler degrees [x, y, z]
///   registered records (RegisterRecord)                        {"member": value, ...}; members left
///                                                              out keep their value
///   std::vector<T>                                             [value, ...]
///   std::map<K, V> with text, integer or enumeration keys      {"key": value, ...}
///   Handle<GameObject>, Handle<C> for a component type C       "document id" of the object, or null
///   const Prefab* (a template)                                 "template name", or null
///   EventChannel<...>* (an event channel asset)                "asset name", or null
///   Callbacks (a bound action)                                 [{"target": id, "component": type,
///                                                                "method": name, "argument": value?}]
///
/// Another subsystem adds a kind by specialising this template beside its type:
///
///     template <> struct engine::FieldCodec<Curve> {
///         static void Read(const DocumentValue& value, Curve& out, ReadContext& context);
///         static DocumentJson Write(const Curve& value, WriteContext& context);
///     };
///
/// `Read` refuses a bad value with `context.Fail("a curve", value)`, reading nested values inside
/// a `ReadContext::Step` so the error points at them; `Write` gives the canonical form, which
/// `Read` must take back unchanged.
template <class T, class Enable = void>
struct FieldCodec {
    static_assert(std::is_class_v<T> || std::is_enum_v<T>,
                  "this field type has no document form: specialise engine::FieldCodec for it");

    static void Read(const DocumentValue& value, T& out, ReadContext& context);
    static DocumentJson Write(const T& value, WriteContext& context);
};

namespace detail {
std::int64_t ReadEnum(std::type_index type, const DocumentValue& value, ReadContext& context);
DocumentJson WriteEnum(std::type_index type, std::int64_t value);
void ReadRecord(std::type_index type, void* record, const DocumentValue& value, ReadContext& context);
DocumentJson WriteRecord(std::type_index type, const void* record, WriteContext& context);
/// A whole number within [min, max].
std::int64_t ReadInteger(const DocumentValue& value, std::int64_t min, std::uint64_t max, ReadContext& context);
double ReadNumber(const DocumentValue& value, ReadContext& context);
/// The shortest decimal that reads back as the same float.
DocumentJson WriteFloat(float value);
void ReadFloats(const DocumentValue& value, float* out, std::size_t count, std::string_view kind, ReadContext& context);
std::string_view ReadText(const DocumentValue& value, std::string_view kind, ReadContext& context);
/// The object named by a document id, resolved once every object exists.
void ReadObjectReference(const DocumentValue& value, std::string what, std::function<bool(GameObject&)> resolve,
                         ReadContext& context);
const Prefab* ReadTemplate(const DocumentValue& value, ReadContext& context);
void ReadCalls(const DocumentValue& value, Callbacks& out, ReadContext& context);
DocumentJson WriteCalls(const Callbacks& calls, WriteContext& context);
std::string ComponentTypeName(std::type_index type);
}  // namespace detail

template <class T, class Enable>
void FieldCodec<T, Enable>::Read(const DocumentValue& value, T& out, ReadContext& context) {
    if constexpr (std::is_enum_v<T>)
        out = static_cast<T>(detail::ReadEnum(typeid(T), value, context));
    else
        detail::ReadRecord(typeid(T), &out, value, context);
}

template <class T, class Enable>
DocumentJson FieldCodec<T, Enable>::Write(const T& value, WriteContext& context) {
    if constexpr (std::is_enum_v<T>)
        return detail::WriteEnum(typeid(T), static_cast<std::int64_t>(value));
    else
        return detail::WriteRecord(typeid(T), &value, context);
}

template <>
struct FieldCodec<bool> {
    static void Read(const DocumentValue& value, bool& out, ReadContext& context) {
        if (!value.is_boolean()) context.Fail("true or false", value);
        out = value.boolean();
    }
    static DocumentJson Write(bool value, WriteContext&) { return value; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const DocumentValue& value, T& out, ReadContext& context) {
        out = static_cast<T>(detail::ReadInteger(value, std::numeric_limits<T>::min(),
                                                 static_cast<std::uint64_t>(std::numeric_limits<T>::max()), context));
    }
    static DocumentJson Write(T value, WriteContext&) { return value; }
};

template <>
struct FieldCodec<float> {
    static void Read(const DocumentValue& value, float& out, ReadContext& context) {
        double number = detail::ReadNumber(value, context);
        if (std::abs(number) > std::numeric_limits<float>::max()) context.Fail("a number in the range of a float", value);
        out = static_cast<float>(number);
    }
    static DocumentJson Write(float value, WriteContext&) { return detail::WriteFloat(value); }
};

template <>
struct FieldCodec<double> {
    static void Read(const DocumentValue& value, double& out, ReadContext& context) {
        out = detail::ReadNumber(value, context);
    }
    static DocumentJson Write(double value, WriteContext&) { return value; }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const DocumentValue& value, std::string& out, ReadContext& context) {
        out = detail::ReadText(value, "a text", context);
    }
    static DocumentJson Write(const std::string& value, WriteContext&) { return value; }
};

template <>
struct FieldCodec<Vector3> {
    static void Read(const DocumentValue& value, Vector3& out, ReadContext& context) {
        float v[3];
        detail::ReadFloats(value, v, 3, "a vector [x, y, z]", context);
        out = {v[0], v[1], v[2]};
    }
    static DocumentJson Write(Vector3 v, WriteContext&) {
        return DocumentJson::array({detail::WriteFloat(v.x), detail::WriteFloat(v.y), detail::WriteFloat(v.z)});
    }
};

template <>
struct FieldCodec<Quaternion> {
    static void Read(const DocumentValue& value, Quaternion& out, ReadContext& context);
    static DocumentJson Write(Quaternion q, WriteContext&) {
        return DocumentJson::array(
            {detail::WriteFloat(q.x), detail::WriteFloat(q.y), detail::WriteFloat(q.z), detail::WriteFloat(q.w)});
    }
};

template <>
struct FieldCodec<Color> {
    static void Read(const DocumentValue& value, Color& out, ReadContext& context) {
        float v[4];
        detail::ReadFloats(value, v, 4, "a colour [r, g, b, a]", context);
        out = {v[0], v[1], v[2], v[3]};
    }
    static DocumentJson Write(Color c, WriteContext&) {
        return DocumentJson::array(
            {detail::WriteFloat(c.r), detail::WriteFloat(c.g), detail::WriteFloat(c.b), detail::WriteFloat(c.a)});
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const DocumentValue& value, std::vector<T>& out, ReadContext& context) {
        if (!value.is_array()) context.Fail("a list", value);
        std::vector<T> items(value.size());
        std::size_t i = 0;
        for (DocumentValue item : value.items()) {
            ReadContext::Step step(context, i);
            FieldCodec<T>::Read(item, items[i++], context);
        }
        out = std::move(items);
    }
    static DocumentJson Write(const std::vector<T>& items, WriteContext& context) {
        DocumentJson out = DocumentJson::array();
        for (const auto& item : items) out.push_back(FieldCodec<T>::Write(item, context));
        return out;
    }
};

/// Map keys: text as it is, integers in decimal, enumerations by member name.
template <class K, class Enable = void>
struct MapKeyCodec {
    static_assert(std::is_enum_v<K>, "map keys are text, integers or enumerations");
    static K Read(std::string_view key, ReadContext& context) {
        return static_cast<K>(detail::ReadEnum(typeid(K), DocumentJson(key), context));
    }
    static std::string Write(K key) { return detail::WriteEnum(typeid(K), static_cast<std::int64_t>(key)).template get<std::string>(); }
};

template <>
struct MapKeyCodec<std::string> {
    static std::string Read(std::string_view key, ReadContext&) { return std::string(key); }
    static std::string Write(const std::string& key) { return key; }
};

template <class K>
struct MapKeyCodec<K, std::enable_if_t<std::is_integral_v<K> && !std::is_same_v<K, bool>>> {
    static K Read(std::string_view key, ReadContext& context) {
        K out{};
        auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), out);
        if (error != std::errc() || end != key.data() + key.size()) context.Fail("a whole number as key", DocumentJson(key));
        return out;
    }
    static std::string Write(K key) { return std::to_string(key); }
};

template <class K, class V>
struct FieldCodec<std::map<K, V>> {
    static void Read(const DocumentValue& value, std::map<K, V>& out, ReadContext& context) {
        if (!value.is_object()) context.Fail("a map {\"key\": value}", value);
        std::map<K, V> items;
        for (const auto& [key, item] : value.members()) {
            ReadContext::Step step(context, key);
            FieldCodec<V>::Read(item, items[MapKeyCodec<K>::Read(key, context)], context);
        }
        out = std::move(items);
    }
    static DocumentJson Write(const std::map<K, V>& items, WriteContext& context) {
        DocumentJson out = DocumentJson::object();
        for (const auto& [key, item] : items) out[MapKeyCodec<K>::Write(key)] = FieldCodec<V>::Write(item, context);
        return out;
    }
};

template <>
struct FieldCodec<Handle<GameObject>> {
    static void Read(const DocumentValue& value, Handle<GameObject>& out, ReadContext& context);
    static DocumentJson Write(const Handle<GameObject>& value, WriteContext& context);
};

/// A component reference names the object; the first component of the type on it is meant.
template <class C>
struct FieldCodec<Handle<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static void Read(const DocumentValue& value, Handle<C>& out, ReadContext& context) {
        out.reset();
        detail::ReadObjectReference(value, "an object with a " + detail::ComponentTypeName(typeid(C)),
                                    [&out](GameObject& object) {
                                        out = object.GetComponent<C>();
                                        return out.valid();
                                    },
                                    context);
    }
    static DocumentJson Write(const Handle<C>& value, WriteContext& context) {
        return context.IdOf(value ? &value->gameObject() : nullptr);
    }
};

template <>
struct FieldCodec<const Prefab*> {
    static void Read(const DocumentValue& value, const Prefab*& out, ReadContext& context) {
        out = detail::ReadTemplate(value, context);
    }
    static DocumentJson Write(const Prefab* value, WriteContext& context) { return context.TemplateName(value); }
};

template <class... Args>
struct FieldCodec<EventChannel<Args...>*> {
    static void Read(const DocumentValue& value, EventChannel<Args...>*& out, ReadContext& context) {
        if (value.is_null()) {
            out = nullptr;
            return;
        }
        out = &context.assets().template Get<EventChannel<Args...>>(
            detail::ReadText(value, "the name of an event channel", context));
    }
    static DocumentJson Write(const EventChannel<Args...>* value, WriteContext&) {
        return value ? DocumentJson(value->name()) : DocumentJson();
    }
};

template <>
struct FieldCodec<Callbacks> {
    static void Read(const DocumentValue& value, Callbacks& out, ReadContext& context) {
        detail::ReadCalls(value, out, context);
    }
    static DocumentJson Write(const Callbacks& value, WriteContext& context) { return detail::WriteCalls(value, context); }
};

}  // namespace engine
