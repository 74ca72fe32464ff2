/*
 * Checks which language file a localization table is read from and which of its entries count as
 * texts. Most tests write small JSON files into a temporary folder, load a table by language name,
 * and look at its language, size and texts. The last test does the same with the shipped assets,
 * measuring each language against English.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "framework/localization/LocalizationTable.h"
#include "tests/support/TempFolder.h"

namespace {

using Talvik::Localization::LocalizationTable;

struct Folder {
    Folder() {
        Write("en.json", R"({"Hello": "Hello", "Only": "English only"})");
        Write("de.json", R"({"Hello": "Hallo", "Count": 3})");
        Write("xx.json", "{not json");
    }
    void Write(const std::string& name, const std::string& text) const { std::ofstream(folder.path / name) << text; }
    std::string Text(const LocalizationTable& table, std::string_view key) const {
        std::string text = "<none>";
        table.TryGetString(key, text);
        return text;
    }
    outpost::testing::TempFolder folder{"localization"};
};

TEST(LocalizationTable, ChoosesTheLanguageFileAndFallsBackToEnglish) {
    Folder f;
    struct Case {
        const char* asked;
        const char* read;
        const char* hello;
    };
    // Case does not matter, so "DE" finds de.json. A language without a file, an empty name and a
    // name containing a path all end at English.
    for (const Case c : {Case{"de", "de", "Hallo"}, Case{"DE", "de", "Hallo"}, Case{"fr", "en", "Hello"},
                         Case{"", "en", "Hello"}, Case{"../en", "en", "Hello"}}) {
        const auto table = LocalizationTable::Load(f.folder.path, c.asked);
        EXPECT_EQ(table->language(), c.read) << c.asked;
        EXPECT_EQ(f.Text(*table, "Hello"), c.hello) << c.asked;
    }
}

TEST(LocalizationTable, KnowsOnlyTheTextsOfItsOwnFile) {
    Folder f;
    const auto german = LocalizationTable::Load(f.folder.path, "de");
    EXPECT_EQ(f.Text(*german, "Only"), "<none>");  // no mixing with the fallback file
    EXPECT_EQ(f.Text(*german, "Count"), "<none>");  // a number is no text
    // Of the two members in de.json only "Hello" counts, as the number is left out.
    EXPECT_EQ(german->size(), 1u);
}

TEST(LocalizationTable, UnreadableFileLeavesTheTableEmpty) {
    Folder f;
    const auto broken = LocalizationTable::Load(f.folder.path, "xx");
    // The fallback is for a missing file, not a broken one: en.json lies in the same folder, yet
    // the table stays empty and names no language.
    EXPECT_EQ(broken->size(), 0u);
    EXPECT_EQ(broken->language(), "");
    // Neither de.json nor the English fallback exists here, and loading still returns a table.
    outpost::testing::TempFolder empty{"no-texts"};
    EXPECT_EQ(LocalizationTable::Load(empty.path, "de")->size(), 0u);
}

TEST(LocalizationTable, ShippedLanguagesHaveTheSameKeys) {
    const std::filesystem::path shipped = std::filesystem::path(OUTPOST_SOURCE_DIR) / "assets" / "localization";
    const auto english = LocalizationTable::Load(shipped, "en");
    // An empty English table would let other empty tables pass the size comparison below.
    ASSERT_GT(english->size(), 0u);
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
        // The file name without its extension is the language, de.json giving "de", so each entry
        // in this folder is taken for a language file.
        const auto table = LocalizationTable::Load(shipped, entry.path().stem().string());
        EXPECT_EQ(table->size(), english->size()) << entry.path().filename();
        std::string text;
        EXPECT_TRUE(table->TryGetString("FilePath", text)) << entry.path().filename();
    }
}

}  // namespace
