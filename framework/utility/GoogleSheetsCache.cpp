/*
 * Looks up the preferred sheet's id by its position in the name list.
 */
#include "framework/utility/GoogleSheetsCache.h"

#include <algorithm>

namespace Talvik::Google::Sheets {

std::string GoogleSheetsCache::PreferredSheetGuid() const {
    auto found = std::ranges::find(sheetsNames, preferredSheet);
    auto index = static_cast<std::size_t>(found - sheetsNames.begin());
    // The id list may be shorter: a match at index 1 with one id gives an empty result.
    if (found == sheetsNames.end() || index >= sheetsGuids.size()) return {};
    return sheetsGuids[index];
}

}  // namespace Talvik::Google::Sheets
