/*
 * Picks the publisher address from the settings, or starts an emulator and uses its address.
 */
#include "app/PublisherConnection.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "engine/Debug.h"
#include "framework/core/Core.h"
#include "tools/publisher-emulator/PublisherEmulator.h"

namespace outpost {

PublisherConnection::PublisherConnection(const std::filesystem::path& assetsDir) {
    if (const nlohmann::json* settings = Talvik::Core::Config().Raw(kConfigKey)) {
        if (auto address = settings->find("address"); address != settings->end() && address->is_string())
            baseUrl_ = address->get<std::string>();
    }
    while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
    // An address made up of slashes alone is empty by now and falls through to the emulator.
    if (!baseUrl_.empty()) {
        engine::Debug::Log("publisher: " + baseUrl_);
        return;
    }
    try {
        emulator_ = std::make_unique<publisher::PublisherEmulator>(assetsDir / "publisher");
        baseUrl_ = emulator_->baseUrl();
        engine::Debug::Log("publisher: emulator in this process at " + baseUrl_);
    } catch (const std::exception& e) {
        // The failure stays here: construction succeeds and baseUrl_ remains empty.
        engine::Debug::LogError(std::string("publisher: the emulator cannot start: ") + e.what());
    }
}

// Defined here because unique_ptr needs the complete PublisherEmulator to destroy it.
PublisherConnection::~PublisherConnection() = default;

}  // namespace outpost
