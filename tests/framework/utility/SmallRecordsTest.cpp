/*
 * Covers two small value holders: a sheet cache that finds the id for a preferred sheet name, and
 * an application cache that copies engine settings for use from other threads. The application
 * tests configure the engine, cache its values, then change the engine again to tell cached values
 * from live ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/Application.h"
#include "framework/utility/Application.h"
#include "framework/utility/GoogleSheetsCache.h"

namespace {

using Talvik::Google::Sheets::GoogleSheetsCache;

// The cache is filled in member order: after the first string come the sheet names, the ids at
// matching positions, and the preferred name.
struct SheetCase {
    const char* name;
    GoogleSheetsCache cache;
    const char* expected;
};

TEST(GoogleSheetsCache, PreferredSheetGuidIsTheIdBesideTheFirstMatchingName) {
    // In the first row "Ads" stands at positions 1 and 2, and the id at position 1, "g2", wins.
    // When the ids are fewer than the names, "Ads" is found at position 1 but has no id there, so
    // the answer is empty.
    const SheetCase cases[] = {
        {"match", {"u", {"Main", "Ads", "Ads"}, {"g1", "g2", "g3"}, "Ads"}, "g2"},
        {"first entry", {"u", {"Main", "Ads"}, {"g1", "g2"}, "Main"}, "g1"},
        {"no match", {"u", {"Main"}, {"g1"}, "Other"}, ""},
        {"ids shorter than names", {"u", {"Main", "Ads"}, {"g1"}, "Ads"}, ""},
        {"no names", {"u", {}, {"g1"}, "Main"}, ""},
        {"no ids", {"u", {"Main"}, {}, "Main"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.cache.PreferredSheetGuid(), c.expected);
    }
}

TEST(Application, CachedValuesAreTheEnginesAndReadableFromWorkers) {
    engine::Application::Configure({"/opt/game/assets", "/home/p/.local/game", "/tmp/game-cache"}, true);
    Talvik::Application::CacheRuntimeValues();
    // The engine is changed after caching, so a getter that asked the engine directly would return
    // "elsewhere" or false.
    engine::Application::Configure({"elsewhere", "elsewhere", "elsewhere"}, false);

    std::string data, persistent, cache, streaming;
    bool batch = false;
    std::thread([&] {
        data = Talvik::Application::DataPath();
        persistent = Talvik::Application::PersistentDataPath();
        cache = Talvik::Application::TemporaryCachePath();
        streaming = Talvik::Application::StreamingAssetsPath();
        batch = Talvik::Application::IsBatchMode();
    }).join();
    EXPECT_EQ(data, "/opt/game/assets");
    EXPECT_EQ(persistent, "/home/p/.local/game");
    EXPECT_EQ(cache, "/tmp/game-cache");
    // The streaming path was not configured on its own; it is expected to equal the data path.
    EXPECT_EQ(streaming, "/opt/game/assets");
    EXPECT_TRUE(batch);
}

TEST(Application, CachingAgainLeavesTextAlreadyHandedOutUntouched) {
    engine::Application::Configure({"/opt/game/assets", "/home/p/.local/game", "/tmp/game-cache"}, true);
    Talvik::Application::CacheRuntimeValues();
    // References, not copies, because the test is about what happens to strings that callers
    // already hold.
    const std::string& persistent = Talvik::Application::PersistentDataPath();
    const std::string& cache = Talvik::Application::TemporaryCachePath();

    Talvik::Application::CacheRuntimeValues();
    EXPECT_EQ(&Talvik::Application::PersistentDataPath(), &persistent) << "the same values again write nothing";

    // One new path is longer than the old one, 35 characters against 19, and the other is shorter,
    // 13 against 15. Overwriting the strings in place would therefore show through the references
    // held above.
    engine::Application::Configure({"/srv/other-game/assets", "/var/lib/other-game/persistent-data", "/var/cache/og"},
                                   false);
    Talvik::Application::CacheRuntimeValues();
    EXPECT_EQ(persistent, "/home/p/.local/game");
    EXPECT_EQ(cache, "/tmp/game-cache");
    EXPECT_EQ(Talvik::Application::PersistentDataPath(), "/var/lib/other-game/persistent-data");
    EXPECT_EQ(Talvik::Application::TemporaryCachePath(), "/var/cache/og");
    EXPECT_FALSE(Talvik::Application::IsBatchMode());
}

}  // namespace
