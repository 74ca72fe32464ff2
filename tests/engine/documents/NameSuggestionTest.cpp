#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/documents/NameSuggestion.h"

namespace {

using engine::NameSuggestion;

TEST(NameSuggestion, NamesTheCandidateASlipAwayAndNothingFurtherOff) {
    const std::vector<std::string> names{"outpost::MissionController", "outpost::MissionZone", "test::More", "Crate",
                                         "Enemy outpost"};
    struct Case {
        const char* misspelt;
        const char* meant;  // empty: no suggestion
    };
    const Case cases[] = {
        {"outpost::MisionController", "outpost::MissionController"},  // a letter left out
        {"outpost::MissionControlelr", "outpost::MissionController"},  // two swapped count as one slip
        {"MissionController", "outpost::MissionController"},           // the namespace left out
        {"outpost::MisionZne", "outpost::MissionZone"},                 // two slips in a long name
        {"Crtae", "Crate"},
        {"Enemy Outpost", "Enemy outpost"},
        {"test::Nope", ""},  // two letters of four: another word
        {"Barrel", ""},
        {"outpost::Unknown", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.misspelt);
        const std::string expected = *c.meant ? std::string(" (is \"") + c.meant + "\" meant?)" : "";
        EXPECT_EQ(NameSuggestion::For(c.misspelt, names), expected);
    }
    EXPECT_EQ(NameSuggestion::For("Crate", {}), "");
    // A name far longer than any candidate is never measured letter by letter.
    EXPECT_EQ(NameSuggestion::For(std::string(1 << 20, 'x'), names), "");
}

}  // namespace
