/*
 * Drives the remote config plug-in through its Java bridge against a local emulator that serves a
 * document from a temporary folder. A bridge call is answered later by a message to a game object,
 * so the helper ticks the engine until the log component hears one. The clock that ages the cache
 * moves only when a test moves it. The number of requests that reached the emulator tells an
 * answer from the cache from a fetched one.
 */
#include "platform/plugins/RemoteConfigPlugin.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "platform/android/AndroidJavaClass.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"
#include "tools/publisher-emulator/PublisherEmulator.h"

namespace {

using platform::AndroidJavaClass;
using platform::AndroidJavaObject;
using platform::RemoteConfigPlugin;
using publisher::PublisherEmulator;
using Values = std::vector<std::pair<std::string, std::string>>;

/// Stands where the SDK's component will: hears every message the plug-in sends.
class MessageLog : public engine::Component {
public:
    // Message names in order of arrival; the text sent with a message is dropped.
    std::vector<std::string> heard;
    void Awake() override {
        // The handler copies the pointer, not the loop variable; it points to a string literal and
        // so stays valid after the loop.
        for (const char* name : {"OnInitializeSucceeded", "OnInitializeFailed", "OnFetchSucceeded", "OnFetchFailed",
                                 "OnForceFetchSucceeded", "ConfigJsonReceiver"})
            RegisterMessageHandler(name, [this, name](const std::string&) { heard.emplace_back(name); });
    }
};

// The order of the members matters: the emulator needs the folder's path, the cache file needs the
// world, and the plug-in needs both the emulator's address and the cache file. Destruction runs
// the other way, so the plug-in goes before the world and the emulator.
struct RemoteConfigPluginTest : ::testing::Test {
    outpost::testing::TempFolder data{"publisher"};
    PublisherEmulator emulator{data.path};
    outpost::testing::TestWorld world;
    std::filesystem::path cacheFile = world.dataDir() / "remote-config-cache.json";
    std::unique_ptr<RemoteConfigPlugin> plugin = MakePlugin(emulator.baseUrl() + PublisherEmulator::kRemoteConfigRoute);
    MessageLog* log = &engine::GameObject::Create(RemoteConfigPlugin::kReceiverObject).AddComponent<MessageLog>();

    // The default document. Its first entry, "MP", is what the cache test expects to see after the
    // server has moved on to "IS".
    RemoteConfigPluginTest() { Serve(R"({"ads_mediation":"MP","PloverInterstitialInterval":"3"})"); }

    // Each plug-in made here shares the one cache file, so a second one finds what the first
    // stored. Assigning the result to `plugin` builds the new one while the old one still exists.
    std::unique_ptr<RemoteConfigPlugin> MakePlugin(const std::string& source) {
        return std::make_unique<RemoteConfigPlugin>(source, cacheFile);
    }
    // The temporary stream closes at the end of the statement, so the whole document is on disk
    // before the next request. An earlier document is overwritten.
    void Serve(const std::string& document) { std::ofstream(data.path / PublisherEmulator::kRemoteConfigFile) << document; }
    AndroidJavaObject Bridge() { return AndroidJavaClass(RemoteConfigPlugin::kClassName).CallStatic<AndroidJavaObject>("getInstance"); }

    /// Calls `method` on the bridge object and waits for the message that answers it.
    std::string CallAndHear(const char* method, std::optional<int> argument = std::nullopt) {
        // Counted before the call, so that a message sent during the call itself also ends the
        // wait.
        const std::size_t before = log->heard.size();
        AndroidJavaObject bridge = Bridge();
        argument ? bridge.Call(method, *argument) : bridge.Call(method);
        // The limit is in real time because Tick(0.0) runs frames without advancing the engine
        // clock. When nothing comes, the caller gets "(nothing)", which makes the failed
        // comparison readable.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (log->heard.size() == before && std::chrono::steady_clock::now() < giveUp) {
            world.engine().Tick(0.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return log->heard.size() > before ? log->heard.back() : "(nothing)";
    }
    std::string Fetch() { return CallAndHear("fetch"); }

    /// What getRemoteConfigs() lists, read as the SDK reads it.
    Values Listed() {
        // Walks the Java list by size() and get(i) and copies the two fields of each item. The
        // handles are locals, so they are released by the time the function returns, which the
        // reference count in the first test relies on.
        Values values;
        AndroidJavaObject list = Bridge().Call<AndroidJavaObject>("getRemoteConfigs");
        const int size = list.Call<int>("size");
        for (int i = 0; i < size; ++i) {
            AndroidJavaObject item = list.Call<AndroidJavaObject>("get", i);
            values.emplace_back(item.Get<std::string>("key"), item.Get<std::string>("value"));
        }
        return values;
    }
    // Moves the UTC clock without running a frame.
    void Later(double seconds) { world.clock().SetUtcSeconds(world.clock().UtcSeconds() + seconds); }
};

TEST_F(RemoteConfigPluginTest, FetchesTheDocumentAndListsItsValuesInOrder) {
    // Taken before the first bridge call, so a handle that stays alive anywhere in the test shows
    // up as a higher count at the end.
    const int references = platform::AndroidBridge::LiveReferences();
    EXPECT_EQ(CallAndHear("initialize", 3600), "OnInitializeSucceeded");
    // Initializing alone lists nothing; values appear only after a fetch.
    EXPECT_TRUE(Listed().empty());
    Serve(R"({"b":"text","a":3,"flag":true,"none":null,"nested":{"x":[1,2]}})");
    EXPECT_EQ(Fetch(), "OnFetchSucceeded");
    EXPECT_EQ(Listed(), (Values{{"b", "text"}, {"a", "3"}, {"flag", "true"}, {"none", "null"}, {"nested", R"({"x":[1,2]})"}}));
    EXPECT_EQ(emulator.RequestsTo(PublisherEmulator::kRemoteConfigRoute), 1);
    EXPECT_EQ(platform::AndroidBridge::LiveReferences(), references);  // every list and item was let go
}

TEST_F(RemoteConfigPluginTest, AnswersFromItsCacheWithinTheMinimumFetchInterval) {
    CallAndHear("initialize", 3600);
    EXPECT_EQ(Fetch(), "OnFetchSucceeded");
    Serve(R"({"ads_mediation":"IS"})");
    // 3599 seconds is one short of the interval, so the fetch succeeds without a second request
    // and the old value stays although the server now has another.
    Later(3599);
    EXPECT_EQ(Fetch(), "OnFetchSucceeded");
    EXPECT_EQ(emulator.RequestsTo(PublisherEmulator::kRemoteConfigRoute), 1);
    EXPECT_EQ(Listed().front(), (std::pair<std::string, std::string>{"ads_mediation", "MP"}));

    // The cache outlives the process: a new plug-in within the interval still answers from it.
    plugin = MakePlugin(emulator.baseUrl() + PublisherEmulator::kRemoteConfigRoute);
    CallAndHear("initialize", 3600);
    EXPECT_EQ(Fetch(), "OnFetchSucceeded");
    EXPECT_EQ(emulator.RequestsTo(PublisherEmulator::kRemoteConfigRoute), 1);

    // 3599 + 2 = 3601 seconds since the real fetch, just past the interval. That the new plug-in
    // fetches now also shows that its cached answer did not restart the interval.
    Later(2);
    EXPECT_EQ(Fetch(), "OnFetchSucceeded");
    EXPECT_EQ(emulator.RequestsTo(PublisherEmulator::kRemoteConfigRoute), 2);
    EXPECT_EQ(Listed(), (Values{{"ads_mediation", "IS"}}));
}

TEST_F(RemoteConfigPluginTest, AnIntervalOfZeroAlwaysAsksTheServer) {
    CallAndHear("initialize", 0);
    Fetch();
    Fetch();
    EXPECT_EQ(emulator.RequestsTo(PublisherEmulator::kRemoteConfigRoute), 2);
}

TEST_F(RemoteConfigPluginTest, AFailedFetchKeepsTheEarlierValuesAndTheCache) {
    // With an interval of zero each row below really asks the server; a longer one would answer
    // from the cache and hide the fault.
    CallAndHear("initialize", 0);
    ASSERT_EQ(Fetch(), "OnFetchSucceeded");
    const Values good = Listed();
    struct Case {
        const char* name;
        publisher::RouteFault fault;
        std::string document;
    };
    // The first three rows serve documents that would parse, so their failure comes from the
    // injected fault alone. The last three arrive whole and fail because of their content.
    const Case cases[] = {
        {"server error", {.status = 500}, "{}"},
        {"connection closed", {.closeConnection = true}, "{}"},
        {"truncated", {.truncateBody = true}, R"({"ads_mediation":"IS"})"},
        {"a key given twice", {}, R"({"ads_mediation":"IS","PloverRewardedInterval":"1","ads_mediation":"MP"})"},
        {"not an object", {}, R"(["ads_mediation"])"},
        {"not JSON", {}, "<html>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emulator.InjectFault(PublisherEmulator::kRemoteConfigRoute, c.fault);
        Serve(c.document);
        EXPECT_EQ(Fetch(), "OnFetchFailed");
        EXPECT_EQ(Listed(), good);
        EXPECT_TRUE(world.log().back().starts_with("[remote config] fetch failed: ")) << world.log().back();
        emulator.ClearFaults();
    }
    // The cache still holds the good answer for a later start within the interval.
    Serve("{}");
    // The server now offers an empty document, so getting the good values back proves that they
    // came from the cache file and that no failed fetch overwrote it.
    plugin = MakePlugin(emulator.baseUrl() + PublisherEmulator::kRemoteConfigRoute);
    CallAndHear("initialize", 3600);
    EXPECT_EQ(Fetch(), "OnFetchSucceeded");
    EXPECT_EQ(Listed(), good);
}

TEST_F(RemoteConfigPluginTest, AServerThatDoesNotAnswerEndsAsAFailedFetchAfterTheTimeOut) {
    CallAndHear("initialize", 0);
    emulator.InjectFault(PublisherEmulator::kRemoteConfigRoute, {.delaySeconds = 600});
    const std::size_t before = log->heard.size();
    // Called directly, since CallAndHear would wait in real time while the engine clock stands
    // still.
    Bridge().Call("fetch");
    // No answer after 29 seconds and a failure after 31 place the time-out between the two.
    world.StepSeconds(29);
    EXPECT_EQ(log->heard.size(), before);
    world.StepSeconds(2);
    // The clock is already past the time-out; these frames only give the failure real time to
    // arrive.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (log->heard.size() == before && std::chrono::steady_clock::now() < giveUp) world.engine().Tick(0.0);
    ASSERT_GT(log->heard.size(), before);
    EXPECT_EQ(log->heard.back(), "OnFetchFailed");
}

TEST_F(RemoteConfigPluginTest, ReadsALocalFileInsteadOfAServer) {
    const auto file = world.dataDir() / "document.json";
    std::ofstream(file) << R"({"review_mode":"1.0"})";
    plugin = MakePlugin(file.string());
    CallAndHear("initialize", 0);
    EXPECT_EQ(Fetch(), "OnFetchSucceeded");
    EXPECT_EQ(Listed(), (Values{{"review_mode", "1.0"}}));
    // With no interval the second fetch must read the file again, so its removal shows as a
    // failure rather than a cached success.
    std::filesystem::remove(file);
    EXPECT_EQ(Fetch(), "OnFetchFailed");
    EXPECT_EQ(emulator.RequestsTo(PublisherEmulator::kRemoteConfigRoute), 0);
}

TEST_F(RemoteConfigPluginTest, MisuseOfTheBridgeFailsAsOnADevice) {
    EXPECT_EQ(Fetch(), "OnFetchFailed");  // before initialize
    AndroidJavaObject list = Bridge().Call<AndroidJavaObject>("getRemoteConfigs");
    // No fetch has succeeded, so the list is empty and even index 0 is out of range.
    EXPECT_THROW(list.Call<AndroidJavaObject>("get", 0), platform::AndroidJavaException);
    // This handle outlives the plug-in on purpose: both using it and looking the class up again
    // must throw once the plug-in is gone.
    AndroidJavaObject kept = Bridge();
    plugin.reset();
    EXPECT_THROW(kept.Call("fetch"), platform::AndroidJavaException);
    EXPECT_THROW(AndroidJavaClass{RemoteConfigPlugin::kClassName}, platform::AndroidJavaException);
}

}  // namespace
