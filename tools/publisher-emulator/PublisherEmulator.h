#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tools/publisher-emulator/LoggedRequest.h"
#include "tools/publisher-emulator/RouteFault.h"

namespace publisher {

/// An HTTP server on the loopback interface that answers as the publisher's servers do, from the
/// files of a data folder (the shipped one is `assets/publisher/`). Serving starts in the
/// constructor on worker threads and stops, waits included, in the destructor.
class PublisherEmulator {
public:
    static constexpr const char* kRemoteConfigRoute = "/remote-config";
    static constexpr const char* kRemoteConfigFile = "remote-config.json";

    /// Port 0 picks a free one. Throws std::runtime_error when it cannot listen.
    explicit PublisherEmulator(std::filesystem::path dataDir, int port = 0);
    ~PublisherEmulator();
    PublisherEmulator(const PublisherEmulator&) = delete;
    PublisherEmulator& operator=(const PublisherEmulator&) = delete;

    int port() const;
    /// "http://127.0.0.1:<port>", without a trailing slash.
    std::string baseUrl() const;

    /// Replaces the fault of `route` (a path such as kRemoteConfigRoute); safe while serving.
    void InjectFault(const std::string& route, RouteFault fault);
    void ClearFaults();

    /// Every request so far, in the order they arrived.
    std::vector<LoggedRequest> requestLog() const;
    /// How many requests reached `path`.
    int RequestsTo(const std::string& path) const;

private:
    class Server;
    std::unique_ptr<Server> server_;
};

}  // namespace publisher
