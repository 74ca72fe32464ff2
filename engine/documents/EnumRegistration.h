#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/documents/ComponentRegistry.h"

namespace engine {

/// The registration block of an enumeration, listing its members by the names documents use:
///
///     const auto types = engine::RegisterEnum<MissionType>("outpost::MissionType")
///         .Value("SHOOTING", MissionType::SHOOTING)
///         .Value("PLANT", MissionType::PLANT);
template <class E>
class EnumRegistration {
public:
    explicit EnumRegistration(std::string name)
        : enum_(&ComponentRegistry::Global().AddEnum(std::move(name), typeid(E))) {
        static_assert(std::is_enum_v<E>);
    }

    EnumRegistration& Value(std::string member, E value) {
        enum_->Add(std::move(member), static_cast<std::int64_t>(value));
        return *this;
    }

private:
    EnumDescription* enum_;
};

template <class E>
EnumRegistration<E> RegisterEnum(std::string name) {
    return EnumRegistration<E>(std::move(name));
}

}  // namespace engine
