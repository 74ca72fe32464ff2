/*
 * Checks how the publisher's address is chosen: a text that is not empty is used as the base URL,
 * less its trailing slash, and anything else starts the embedded emulator on the loopback address.
 * The settings are written before the connection is built, because the constructor gets just the
 * assets folder.
 */
#include "app/PublisherConnection.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "framework/core/Core.h"
#include "tests/support/TestWorld.h"

namespace {

using outpost::PublisherConnection;

TEST(PublisherConnection, AnAddressInTheSettingsReplacesTheEmbeddedEmulator) {
    outpost::testing::TestWorld world;
    auto& config = Talvik::Core::Config();
    struct Case {
        nlohmann::json settings;
        bool embedded;
        std::string baseUrl;  ///< empty: the emulator's own
    };
    const Case cases[] = {
        {{{"address", "http://192.0.2.7:8080/"}}, false, "http://192.0.2.7:8080"},
        {{{"address", "https://publisher.example"}}, false, "https://publisher.example"},
        {{{"address", ""}}, true, ""},
        {nlohmann::json::object(), true, ""},
        {{{"address", 12}}, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.dump());
        config.SetRaw(PublisherConnection::kConfigKey, c.settings);
        PublisherConnection connection(OUTPOST_SOURCE_DIR "/assets");
        EXPECT_EQ(connection.embedded(), c.embedded);
        if (c.embedded) {
            EXPECT_TRUE(connection.baseUrl().starts_with("http://127.0.0.1:")) << connection.baseUrl();
        } else {
            EXPECT_EQ(connection.baseUrl(), c.baseUrl);
        }
    }
    // The last case left a number as the address; an empty one, which also means the emulator,
    // takes its place in the shared configuration.
    config.SetRaw(PublisherConnection::kConfigKey, {{"address", ""}});
}

}  // namespace
