#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Talvik::Privacy {

/// A country or region by its two-letter ISO 3166 code ("DE").
class RegionInfo {
public:
    /// The process's region (from the session's locale, else the likeliest one for its language).
    static RegionInfo CurrentRegion();
    /// The region with this code (any case), or none when the region tables do not know it.
    static std::optional<RegionInfo> Find(std::string_view code);

    const std::string& Name() const { return name_; }

    friend bool operator==(const RegionInfo&, const RegionInfo&) = default;

private:
    explicit RegionInfo(std::string name) : name_(std::move(name)) {}
    std::string name_;
};

}  // namespace Talvik::Privacy
