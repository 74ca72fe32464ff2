#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// A registered enumeration: documents write its members by name; a number is accepted too.
class EnumDescription {
public:
    explicit EnumDescription(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void Add(std::string member, std::int64_t value) { members_.emplace_back(std::move(member), value); }
    /// The member's value, or nothing for a name that is not a member.
    std::optional<std::int64_t> ValueOf(std::string_view member) const;
    /// The first member with `value`, or null.
    const std::string* NameOf(std::int64_t value) const;
    /// "SHOOTING, PLANT or NO_MISSION", for messages.
    std::string MemberList() const;

private:
    std::string name_;
    std::vector<std::pair<std::string, std::int64_t>> members_;
};

}  // namespace engine
