/*
 * Runs outpost::AssetCheck over asset folders on disk and compares the exit code and the printed
 * lines. Most tests build a small valid folder, spoil or add documents in it, and pass it to
 * Check(), which returns the report as text. Problems inside scenes and templates are expected as
 * file, JSON pointer and message, those in configuration, materials and textures as file and
 * message. The last test checks the assets of the source tree as they are.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/AssetCheck.h"
#include "engine/Debug.h"
#include "tests/support/TempFolder.h"

namespace {

/// The least the game starts on: the shipped configuration and two empty start scenes.
struct AssetFolder : outpost::testing::TempFolder {
    // copy() without options takes the files directly in config, not those in subfolders. Both
    // scenes must exist even though they are empty, because the check reports either one as an
    // error when it is missing.
    AssetFolder() : TempFolder("outpost-assets") {
        std::filesystem::create_directories(path / "scenes");
        std::filesystem::create_directories(path / "templates");
        std::filesystem::create_directories(path / "materials");
        std::filesystem::copy(OUTPOST_SOURCE_DIR "/assets/config", path / "config");
        Write("scenes/Loader.json", R"({"objects": []})");
        Write("scenes/Level 1.json", R"({"objects": []})");
    }
    // Replaces a file that exists, which is how a test swaps out a start scene. The temporary
    // stream closes at the end of the statement, so the text is written before the check reads it.
    // The parent folder must exist already: ofstream creates no folders.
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
    // The empty first object moves the bad one to index 1, hence /objects/1 in the expected
    // pointer.
    assets.Write("scenes/Level 9.json", R"({"objects": [{}, {"components": [{"component": "outpost::MissionController",
        "missionFinalValue": "abc"}]}]})");
    assets.Write("scenes/Chunks.json", R"({"objects": [{"components": [{"component": "outpost::LevelChunkController", "chunkID": 200000000}]}]})");
    // The text ends after 11 characters, so the syntax error is at column 12, where a value should
    // start.
    assets.Write("templates/Broken.json", R"({"object": )");
    int code = 0;
    const std::string out = Check(assets.path, code);
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("scenes/Level 9.json: /objects/1/components/0/missionFinalValue: expected a number, got \"abc\"\n"),
              std::string::npos) << out;
    EXPECT_NE(out.find("scenes/Chunks.json: /objects/0/components/0/chunkID: expected a number from 0 to 53687090, got 200000000\n"),
              std::string::npos) << out;
    EXPECT_NE(out.find("templates/Broken.json: /: expected JSON, got a syntax error at line 1, column 12\n"), std::string::npos) << out;
    // The fixture's two scenes, three scenes written here and one template make 6. Configuration
    // files are not counted.
    EXPECT_NE(out.find("6 documents checked, 3 errors"), std::string::npos) << out;
}

TEST(AssetCheck, ABrokenTemplateIsReportedOnceHoweverManyDocumentsUseIt) {
    AssetFolder assets;
    assets.Write("templates/Shot.json", R"({"object": {"components": [{"component": "outpost::MissionController",
        "missionFinalValue": -1}]}})");
    // Shot is used by A, B and C, by the scene directly and again through A, and is a document
    // itself. Checking it afresh at each use would repeat its error.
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
    // Searching from one character past the first match finds the line only if it was printed
    // again.
    EXPECT_EQ(out.find(line, first + 1), std::string::npos) << "said once:\n" << out;
    EXPECT_NE(out.find("7 documents checked, 1 error\n"), std::string::npos) << out;
}

// Each of these passed the check and then failed the game, drew nothing, or hung the check.
TEST(AssetCheck, ReportsWhatTheGameReadsAtStartAndNeverWaitsOnAFifo) {
    struct Case {
        const char* what;
        std::function<void(const AssetFolder&)> spoil;
        std::string line;  // empty: the folder passes
    };
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so a
    // check that opened it before looking at the file type would hang. A failing ASSERT_EQ leaves
    // the lambda, not the test.
    const auto fifo = [](const char* file) {
        return [file](const AssetFolder& a) { ASSERT_EQ(::mkfifo((a.path / file).c_str(), 0600), 0) << file; };
    };
    // Every case spoils a fresh folder, so none sees another's changes. The first changes nothing
    // and shows that the folder passes before it is spoilt.
    for (const Case& c : std::vector<Case>{
             {"nothing spoilt", [](const AssetFolder&) {}, ""},
             {"no first level", [](const AssetFolder& a) { std::filesystem::remove(a.path / "scenes/Level 1.json"); },
              "scenes/Level 1.json: expected a scene the game starts on, but there is no such file"},
             {"no loader", [](const AssetFolder& a) { std::filesystem::remove(a.path / "scenes/Loader.json"); },
              "scenes/Loader.json: expected a scene the game starts on, but there is no such file"},
             {"no consent settings", [](const AssetFolder& a) { std::filesystem::remove(a.path / "config/consent.json"); },
              "config/consent.json: expected a configuration file, but there is none"},
             {"broken configuration", [](const AssetFolder& a) { a.Write("config/logger.json", "{\"releaseFilter\": "); },
              "config/logger.json: not valid JSON"},
             {"configuration of the wrong kind", [](const AssetFolder& a) { a.Write("config/servicesFacade.json", R"({"initializeCoreAutomatically": "yes"})"); },
              "config/servicesFacade.json: [json.exception.type_error.302]"},
             {"broken material", [](const AssetFolder& a) { a.Write("materials/Red.json", R"({"color": [1, 0]})"); },
              "materials/Red.json: color is not a list of 4 numbers"},
             {"material a document names is missing",
              [](const AssetFolder& a) {
                  a.Write("scenes/Level 1.json", R"({"objects": [{"components": [{"component": "engine::MeshRenderer", "sharedMaterial": "Ghost"}]}]})");
              },
              "materials/Ghost.json: there is no such file"},
             {"broken texture description a material names",
              [](const AssetFolder& a) {
                  // No scene names Red, so this also shows that materials are checked on their
                  // own, and that the check follows them into the texture description and reports
                  // the error under that file.
                  a.Write("materials/Red.json", R"({"mainTexture": "textures/red.json"})");
                  std::filesystem::create_directories(a.path / "textures");
                  a.Write("textures/red.json", R"({"size": [8, 8], "shapes": [{"shape": "blob", "color": [1, 0, 0, 1]}]})");
              },
              "textures/red.json: shapes/0: unknown shape \"blob\" (disc, ring, rect, line, triangle)"},
             {"missing texture description", [](const AssetFolder& a) { a.Write("materials/Red.json", R"({"mainTexture": "textures/none.json"})"); },
              "textures/none.json: there is no such file"},
             {"scene nested 25,000 objects deep",
              [](const AssetFolder& a) {
                  std::string text;
                  // Each round opens an object and an array, so the text nests about 50,000 levels
                  // deep against a limit of 64. The second loop closes them all, which leaves
                  // depth as the one thing wrong.
                  for (int i = 0; i < 25000; ++i) text += R"({"children": [)";
                  text += "{}";
                  for (int i = 0; i < 25000; ++i) text += "]}";
                  a.Write("scenes/Deep.json", R"({"objects": [)" + text + "]}");
              },
              "scenes/Deep.json: /: expected JSON nested at most 64 levels deep, got deeper at line 1, column "},
             {"FIFO scene", fifo("scenes/Pipe.json"), "scenes/Pipe.json: /: expected a document, but it is not a regular file"},
             {"FIFO template", fifo("templates/Pipe.json"), "templates/Pipe.json: /: expected a document, but it is not a regular file"},
             {"FIFO configuration", fifo("config/pipe.json"), "config/pipe.json: it is not a regular file"},
             {"FIFO material", fifo("materials/Pipe.json"), "materials/Pipe.json: it is not a regular file"},
         }) {
        AssetFolder assets;
        c.spoil(assets);
        int code = 0;
        const std::string out = Check(assets.path, code);
        if (c.line.empty()) {
            EXPECT_EQ(code, 0) << c.what << "\n" << out;
            continue;
        }
        EXPECT_EQ(code, 1) << c.what << "\n" << out;
        // The newline put before both strings ties the match to the start of a line, the first
        // line included.
        EXPECT_NE(("\n" + out).find("\n" + c.line), std::string::npos) << c.what << "\n" << out;
        // One spoilt thing must give one error without follow-ups. The leading space keeps a total
        // such as 21 from matching.
        EXPECT_NE(out.find(" 1 error\n"), std::string::npos) << c.what << "\n" << out;
    }
}

TEST(AssetCheck, TheShippedAssetsPass) {
    int code = 1;
    const std::string out = Check(OUTPOST_SOURCE_DIR "/assets", code);
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find(" 0 errors"), std::string::npos) << out;
}

}  // namespace
