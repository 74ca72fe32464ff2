/*
 * Looks up enumeration members by scanning them in the order they were added, so the first match
 * wins when two share a name or a value.
 */
#include "engine/documents/EnumDescription.h"

namespace engine {

std::optional<std::int64_t> EnumDescription::ValueOf(std::string_view member) const {
    for (const auto& [name, value] : members_) {
        if (name == member) return value;
    }
    return std::nullopt;
}

const std::string* EnumDescription::NameOf(std::int64_t value) const {
    for (const auto& [name, v] : members_) {
        if (v == value) return &name;
    }
    return nullptr;
}

std::string EnumDescription::MemberList() const {
    std::string out;
    for (std::size_t i = 0; i < members_.size(); ++i) {
        // With two members, i is 1 and i + 1 equals the size, giving "A or B".
        if (i > 0) out += i + 1 == members_.size() ? " or " : ", ";
        out += members_[i].first;
    }
    return out;
}

}  // namespace engine
