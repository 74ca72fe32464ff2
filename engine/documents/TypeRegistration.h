#pragma once

#include <cassert>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/documents/ComponentRegistry.h"
#include "engine/documents/FieldCodec.h"

namespace engine {

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class K, class V>
struct IsMap<std::map<K, V>> : std::true_type {};

template <class T>
constexpr bool IsNumeric() {
    if constexpr (std::is_arithmetic_v<T>) return !std::is_same_v<T, bool>;
    else if constexpr (IsVector<T>::value) return IsNumeric<typename T::value_type>();
    else if constexpr (IsMap<T>::value) return IsNumeric<typename T::mapped_type>();
    else return false;
}

[[noreturn]] void FailRange(double value, const FieldLimits& limits, ReadContext& context);
[[noreturn]] void FailItems(std::size_t count, const FieldLimits& limits, const char* unit, ReadContext& context);

/// Refuses a value outside `limits`; lists and maps are checked item by item.
template <class T>
void CheckLimits(const T& value, const FieldLimits& limits, ReadContext& context) {
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        const auto v = static_cast<double>(value);
        if ((limits.min && v < *limits.min) || (limits.max && v > *limits.max)) FailRange(v, limits, context);
    } else if constexpr (IsVector<T>::value || IsMap<T>::value || std::is_same_v<T, std::string>) {
        if (limits.maxItems && value.size() > *limits.maxItems)
            FailItems(value.size(), limits, std::is_same_v<T, std::string> ? "characters" : "items", context);
        if constexpr (IsVector<T>::value) {
            for (std::size_t i = 0; i < value.size(); ++i) {
                ReadContext::Step step(context, i);
                CheckLimits(value[i], limits, context);
            }
        } else if constexpr (IsMap<T>::value) {
            for (const auto& [key, item] : value) {
                ReadContext::Step step(context, MapKeyCodec<typename T::key_type>::Write(key));
                CheckLimits(item, limits, context);
            }
        }
    }
}
}  // namespace detail

/// The part of a registration block shared by components and records: fields and their limits.
/// `Self` is the concrete builder, so chained calls keep its type.
template <class Self, class T>
class TypeRegistration {
public:
    /// A scene-set field under its document name. `member` may belong to a base class of T.
    template <class F, class C>
    Self& Field(std::string name, F C::*member) {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
        auto limits = std::make_shared<FieldLimits>();
        FieldDescription field;
        field.name = std::move(name);
        field.limits = limits;
        field.numeric = detail::IsNumeric<F>();
        field.read = [member, limits](void* owner, const DocumentValue& value, ReadContext& context) {
            F& slot = Owner(owner).*member;
            FieldCodec<F>::Read(value, slot, context);
            detail::CheckLimits(slot, *limits, context);
        };
        field.write = [member](const void* owner, WriteContext& context) {
            return FieldCodec<F>::Write(Owner(const_cast<void*>(owner)).*member, context);
        };
        type_->ownFields_.push_back(std::move(field));
        return self();
    }

    /// The last field's numbers must lie in [min, max].
    Self& Range(double min, double max) {
        LastNumericLimits().min = min;
        LastNumericLimits().max = max;
        return self();
    }
    /// The last field's numbers must not be below `min` (counts, amounts, ids, times: 0).
    Self& AtLeast(double min) {
        LastNumericLimits().min = min;
        return self();
    }
    /// The last field (a list, a map or a text) may hold at most `count` items (characters).
    Self& MaxItems(std::size_t count) {
        assert(!type_->ownFields_.empty() && "MaxItems follows a Field");
        type_->ownFields_.back().limits->maxItems = count;
        return self();
    }

    const TypeDescription& description() const { return *type_; }

protected:
    TypeRegistration(std::string name, TypeDescription::Kind kind)
        : type_(&ComponentRegistry::Global().Add(std::move(name), typeid(T), kind)) {}

    Self& self() { return static_cast<Self&>(*this); }
    static T& Owner(void* owner) { return Self::Cast(owner); }
    FieldLimits& LastNumericLimits() {
        assert(!type_->ownFields_.empty() && type_->ownFields_.back().numeric && "a range bounds a numeric field");
        return *type_->ownFields_.back().limits;
    }

    TypeDescription* type_;
};

}  // namespace engine
