/*
 * Resolves territories through ICU's region tables. CurrentRegion tries the default locale's own
 * country, then the likeliest one for its language, and ends at "US", so it has an answer in each
 * case.
 */
#include "sdk/privacy/RegionInfo.h"

#include <algorithm>
#include <cctype>

#include <unicode/locid.h>
#include <unicode/region.h>

namespace Talvik::Privacy {

RegionInfo RegionInfo::CurrentRegion() {
    icu::Locale current = icu::Locale::getDefault();
    if (auto region = Find(current.getCountry())) return *region;
    UErrorCode status = U_ZERO_ERROR;
    // Fills in a missing country: a bare "de" becomes "de_Latn_DE", and the second lookup then
    // finds DE.
    current.addLikelySubtags(status);
    if (U_SUCCESS(status))
        if (auto region = Find(current.getCountry())) return *region;
    return RegionInfo("US");
}

std::optional<RegionInfo> RegionInfo::Find(std::string_view code) {
    if (code.size() != 2 ||
        !std::ranges::all_of(code, [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }))
        return std::nullopt;
    std::string upper(code);
    std::ranges::transform(upper, upper.begin(),
                           [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    UErrorCode status = U_ZERO_ERROR;
    const icu::Region* region = icu::Region::getInstance(upper.c_str(), status);
    // ICU's tables also hold continents and groupings; only territories count as a region here.
    if (U_FAILURE(status) || !region || region->getType() != URGN_TERRITORY) return std::nullopt;
    return RegionInfo(region->getRegionCode());
}

}  // namespace Talvik::Privacy
