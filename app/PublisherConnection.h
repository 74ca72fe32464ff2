#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace publisher {
class PublisherEmulator;
}

namespace outpost {

/// Where the SDK reaches the publisher's servers: the "address" of `config/publisher.json`, or,
/// when that is empty or absent, an emulator started in this process on a free loopback port,
/// serving `<assets>/publisher`, so the whole SDK works out of the box.
class PublisherConnection {
public:
    static constexpr const char* kConfigKey = "publisher";

    explicit PublisherConnection(const std::filesystem::path& assetsDir);
    ~PublisherConnection();
    PublisherConnection(const PublisherConnection&) = delete;
    PublisherConnection& operator=(const PublisherConnection&) = delete;

    /// Without a trailing slash; empty when the emulator could not start (logged as an error).
    const std::string& baseUrl() const { return baseUrl_; }
    bool embedded() const { return emulator_ != nullptr; }

private:
    std::unique_ptr<publisher::PublisherEmulator> emulator_;
    std::string baseUrl_;
};

}  // namespace outpost
