#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/documents/StoredForm.h"
#include "engine/documents/TypeRegistration.h"

namespace engine {

/// The registration block of a record (a plain struct held in fields, e.g. a reward or a table
/// row), beside the struct:
///
///     const auto rewards = engine::RegisterRecord<MissionRewards>("outpost::MissionRewards")
///         .Field("rewardGO", &MissionRewards::rewardGO)
///         .Field("rewardAmount", &MissionRewards::rewardAmount).Range(0, 1000);
template <class T>
class RecordRegistration : public TypeRegistration<RecordRegistration<T>, T> {
    using Base_ = TypeRegistration<RecordRegistration<T>, T>;

public:
    explicit RecordRegistration(std::string name) : Base_(std::move(name), TypeDescription::Kind::Record) {
        static_assert(std::is_default_constructible_v<T> && std::is_copy_assignable_v<T>);
        this->type_->makeFresh_ = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
    }

    /// As TypeRegistration::Field; a field whose type has a stored form is also saved with the
    /// record (see StoredForm).
    template <class F, class C>
    RecordRegistration& Field(std::string name, F C::*member) {
        Base_::Field(std::move(name), member);
        if constexpr (kStored<F>) {
            FieldDescription& field = this->type_->ownFields_.back();
            field.store = [member](const void* owner) { return StoredForm<F>::Write(static_cast<const T*>(owner)->*member); };
            field.restore = [member, name = field.name](void* owner, const DocumentValue& value) {
                StoredForm<F>::Read(value, static_cast<T*>(owner)->*member, name.c_str());
            };
        }
        return *this;
    }

    static T& Cast(void* owner) { return *static_cast<T*>(owner); }
};

template <class T>
RecordRegistration<T> RegisterRecord(std::string name) {
    return RecordRegistration<T>(std::move(name));
}

}  // namespace engine
