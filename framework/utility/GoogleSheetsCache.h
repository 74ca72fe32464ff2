#pragma once

#include <string>
#include <vector>

namespace Talvik::Google::Sheets {

/// Which sheet of a published spreadsheet to read: names and ids are parallel arrays.
struct GoogleSheetsCache {
    std::string url;
    std::vector<std::string> sheetsNames;
    std::vector<std::string> sheetsGuids;
    std::string preferredSheet;

    /// The id of the first sheet named `preferredSheet`; empty when there is none.
    std::string PreferredSheetGuid() const;
};

}  // namespace Talvik::Google::Sheets
