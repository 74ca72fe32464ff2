#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/Application.h"
#include "framework/utility/Application.h"
#include "framework/utility/GoogleSheetsCache.h"

namespace {

using Talvik::Google::Sheets::GoogleSheetsCache;

struct SheetCase {
    const char* name;
    GoogleSheetsCache cache;
    const char* expected;
};

TEST(GoogleSheetsCache, PreferredSheetGuidIsTheIdBesideTheFirstMatchingName) {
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
    EXPECT_EQ(streaming, "/opt/game/assets");
    EXPECT_TRUE(batch);
}

}  // namespace
