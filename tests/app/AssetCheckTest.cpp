/*
 * Runs AssetCheck over folders of small JSON documents and over the shipped assets, and compares
 * the exit code and the printed report. A test writes its documents into an AssetFolder, passes
 * the folder to Check, and searches the returned text for whole report lines: the document, the
 * path to the value inside it, what was expected and what was found.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/AssetCheck.h"
#include "engine/Debug.h"
#include "tests/support/TempFolder.h"

namespace {

// Write does not create folders, and a stream that fails to open would drop the text without a
// word, so the constructor makes both folders first.
struct AssetFolder : outpost::testing::TempFolder {
    AssetFolder() : TempFolder("outpost-assets") {
        std::filesystem::create_directories(path / "scenes");
        std::filesystem::create_directories(path / "templates");
    }
    void Write(const std::string& file, const std::string& text) const { std::ofstream(path / file) << text; }
};

std::string Check(const std::filesystem::path& folder, int& code) {
    engine::Debug::SetConsoleEnabled(false);
    std::ostringstream out;
    code = outpost::AssetCheck::Run(folder, out);
    return out.str();
}

TEST(AssetCheck, PrintsEveryBadDocumentAndFailsTheRun) {
    AssetFolder assets;
    assets.Write("scenes/Good.json", R"({"objects": [{"name": "a", "components": [{"component": "outpost::MissionController"}]}]})");
    // The empty first object puts the bad component under index 1, which the path
    // /objects/1/components/0 must show.
    assets.Write("scenes/Level 9.json", R"({"objects": [{}, {"components": [{"component": "outpost::MissionController",
        "missionFinalValue": "abc"}]}]})");
    assets.Write("scenes/Chunks.json", R"({"objects": [{"components": [{"component": "outpost::LevelChunkController", "chunkID": 200000000}]}]})");
    // The raw string ends at the closing parenthesis, so the document is 11 characters long and
    // stops after the space; the error is reported at column 12, one past its end.
    assets.Write("templates/Broken.json", R"({"object": )");
    int code = 0;
    const std::string out = Check(assets.path, code);
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("scenes/Level 9.json: /objects/1/components/0/missionFinalValue: expected a number, got \"abc\"\n"),
              std::string::npos) << out;
    EXPECT_NE(out.find("scenes/Chunks.json: /objects/0/components/0/chunkID: expected a number from 0 to 107374181, got 200000000\n"),
              std::string::npos) << out;
    EXPECT_NE(out.find("templates/Broken.json: /: expected JSON, got a syntax error at line 1, column 12\n"), std::string::npos) << out;
    EXPECT_NE(out.find("4 documents checked, 3 errors"), std::string::npos) << out;
}

TEST(AssetCheck, ABrokenTemplateIsReportedOnceHoweverManyDocumentsUseIt) {
    AssetFolder assets;
    assets.Write("templates/Shot.json", R"({"object": {"components": [{"component": "outpost::MissionController",
        "missionFinalValue": -1}]}})");
    // Shot is used by A, B, C and the scene, and reached once more through A, yet its own error
    // must count once among the 5 documents.
    for (const char* user : {"A", "B", "C"})
        assets.Write(std::string("templates/") + user + ".json",
                     R"({"object": {"children": [{"template": "Shot"}]}})");
    assets.Write("scenes/Level.json", R"({"objects": [{"template": "A"}, {"template": "Shot"}]})");
    int code = 0;
    const std::string out = Check(assets.path, code);
    EXPECT_EQ(code, 1);
    const std::string line = "templates/Shot.json: /object/components/0/missionFinalValue: expected a number of at least 0, got -1\n";
    const auto first = out.find(line);
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_EQ(out.find(line, first + 1), std::string::npos) << "said once:\n" << out;
    EXPECT_NE(out.find("5 documents checked, 1 error\n"), std::string::npos) << out;
}

TEST(AssetCheck, TheShippedAssetsPass) {
    // Starts at the failing value, so a pass has to come from Run.
    int code = 1;
    const std::string out = Check(OUTPOST_SOURCE_DIR "/assets", code);
    EXPECT_EQ(code, 0) << out;
    // The leading space keeps a count such as 10 errors from matching.
    EXPECT_NE(out.find(" 0 errors"), std::string::npos) << out;
}

}  // namespace
