// Level 1 started on saved records as a damaged or hand-edited store may hold them.
// The input's parts, split at NUL bytes, are the values of kKeys in order (a missing part leaves
// its key absent); a part that is a whole number in the int range is stored as an int, any other
// as text, so each key also meets values of the wrong type.

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <string>
#include <string_view>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/FindObjects.h"
#include "engine/ManualClock.h"
#include "engine/Preferences.h"
#include "game/state/DesignEvents.h"
#include "game/state/RecordJson.h"
#include "game/state/SaveData.h"
#include "platform/analytics/DesignEventSdk.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {

using engine::Preferences;
using outpost::fuzz::Fail;

constexpr std::array<const char*, 8> kKeys = {"MissionsData", "PlayerUnits",  "BuildingData",       "PlayerRank",
                                              "MONEY",        "WORKER_UNITS", "Total_WORKER_UNITS", "PastCheckpoint"};
// 2024-01-01 00:00:00 UTC, so stamps replay the same way on every run.
constexpr double kUtcStart = 1704067200.0;

struct World {
    outpost::fuzz::FuzzFolder folder{"save-data"};
    // Never destroyed: the game's own statics, made after this one, are gone by then at exit.
    engine::Engine* engine = nullptr;
};

World& TheWorld() {
    static World world;
    return world;
}

void Store(const char* key, std::string_view value) {
    int number = 0;
    const char* end = value.data() + value.size();
    const auto [stop, error] = std::from_chars(value.data(), end, number);
    if (!value.empty() && error == std::errc() && stop == end) {
        Preferences::SetInt(key, number);
    } else {
        Preferences::SetString(key, value);
    }
}

void StoreParts(std::string_view input) {
    for (const char* key : kKeys) {
        const std::size_t cut = input.find('\0');
        Store(key, input.substr(0, cut));
        if (cut == std::string_view::npos) return;
        input.remove_prefix(cut + 1);
    }
}

// What the game writes back must read back as the same record, or the next launch loses it.
template <class T>
void ExpectRoundTrip(const T& record, const char* key) {
    const std::string text = outpost::SerializeRecord(record);
    T again;
    try {
        again = outpost::DeserializeRecord<T>(text);
    } catch (const nlohmann::json::exception& e) {
        Fail(std::string(key) + " as written cannot be read back: " + e.what() + ": " + text);
    }
    if (!(again == record)) Fail(std::string(key) + " reads back other than it was written: " + text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    World& world = TheWorld();
    engine::Debug::SetConsoleEnabled(false);
    engine::Application::Configure({OUTPOST_SOURCE_DIR "/assets", world.folder.path(), world.folder.path() / "cache"}, true);
    outpost::DesignEvents::Connect({&platform::DesignEventSdk::Initialize, &platform::DesignEventSdk::NewDesignEvent});
    engine::EngineOptions options;
    options.clock = std::make_unique<engine::ManualClock>(kUtcStart);
    options.preferencesFile = world.folder.path() / "preferences.sqlite3";
    world.engine = new engine::Engine(std::move(options));
    if (!world.engine->preferences()) Fail("the preference store did not open");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Engine& engine = *TheWorld().engine;
    platform::DesignEventSdk::Reset();
    Preferences::DeleteAll();
    StoreParts(std::string_view(reinterpret_cast<const char*>(data), size));

    engine.scenes().LoadScene("Level 1");
    // The load happens at the end of the first frame; the records are restored in the next.
    for (int frame = 0; frame < 3; ++frame) engine.Tick(1.0 / 60.0);
    if (engine.scenes().GetActiveScene().name() != "Level 1") Fail("Level 1 did not load");
    engine.Tick(60.0);  // a minute in one frame: restored replay timers run out

    const auto* saved = engine::FindObjectOfType<outpost::SaveData>();
    if (!saved) Fail("Level 1 has no saved data");
    ExpectRoundTrip(saved->AllMissions, "MissionsData");
    ExpectRoundTrip(saved->playerSavedTroops, "PlayerUnits");
    ExpectRoundTrip(saved->buildingsData, "BuildingData");
    const auto ranks = static_cast<int>(saved->playerDamageModifierPerRank.data.size());
    if (ranks > 0 && (saved->playerRank < 0 || saved->playerRank >= ranks))
        Fail("the rank " + std::to_string(saved->playerRank) + " is outside the rank table");
    return 0;
}
