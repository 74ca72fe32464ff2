/*
 * Builds a throwaway assets tree on disk, points the engine's process-wide Application paths at
 * it, and checks which text each name loads from its resources folder. SetUp must write and
 * configure before a test loads anything, and TearDown hands back the earlier paths before it
 * deletes the tree.
 */
#include "engine/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

#include "engine/Application.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before any
    // load.
    std::ofstream(file, std::ios::binary) << text;
}

// An assets folder of its own, with a file beside the resources folder that must stay out of reach.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = {engine::Application::dataPath(), engine::Application::persistentDataPath(),
                  engine::Application::temporaryCachePath()};
        savedBatch_ = engine::Application::isBatchMode();
        // The process id keeps test processes running side by side out of each other's tree.
        assets_ = fs::temp_directory_path() / ("outpost-resources-" + std::to_string(::getpid()));
        fs::remove_all(assets_);
        Write(assets_ / "resources" / "greeting.txt", "hello");
        Write(assets_ / "resources" / "greeting.json", "{}");
        Write(assets_ / "resources" / "texts" / "rules.xml", "<rules/>");
        Write(assets_ / "resources" / "table.bin", "raw");
        Write(assets_ / "secret.txt", "not a resource");
        engine::Application::Configure({assets_, assets_ / "data", assets_ / "cache"}, true);
    }
    void TearDown() override {
        engine::Application::Configure(saved_, savedBatch_);
        fs::remove_all(assets_);
    }

    fs::path assets_;
    engine::Application::Paths saved_;
    bool savedBatch_ = false;
};

TEST_F(ResourcesTest, FindsTextByNameTryingTheKnownExtensionsInOrder) {
    EXPECT_EQ(engine::Resources::LoadText("greeting"), "hello");  // .txt before .json
    EXPECT_EQ(engine::Resources::LoadText("texts/rules"), "<rules/>");
    EXPECT_EQ(engine::Resources::LoadText("table.bin"), "raw");
    EXPECT_EQ(engine::Resources::LoadText("missing"), std::nullopt);
}

TEST_F(ResourcesTest, NamesThatLeaveTheResourcesFolderAreRefused) {
    // The second name climbs from texts to resources to the assets folder, where secret.txt lies.
    // The third is absolute, and joining an absolute path onto a folder with the filesystem
    // library drops the folder.
    for (const std::string& name : {std::string("../secret"), std::string("texts/../../secret"), (assets_ / "secret").string()}) {
        EXPECT_EQ(engine::Resources::LoadText(name), std::nullopt) << name;
    }
}

}  // namespace
