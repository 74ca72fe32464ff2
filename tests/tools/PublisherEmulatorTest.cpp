/*
 * Runs the emulator inside the test process and talks to it through the real HTTP client, checking
 * its answers, its log, its injected faults, its shutdown and the addresses it listens on. Waiting
 * for an answer means ticking the engine until the response completes, with a deadline in real
 * time so that a lost answer fails the test instead of hanging it. Faults are set directly on the
 * emulator object between requests.
 */
#include "tools/publisher-emulator/PublisherEmulator.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/http/HttpClient.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

using platform::HttpError;
using platform::HttpRequest;
using platform::HttpResponse;
using publisher::PublisherEmulator;
using publisher::RouteFault;

// The order of the members matters: the emulator needs the folder and the client needs the world's
// engine. Destruction runs in reverse, so the client goes before its engine and the emulator
// before its folder.
struct PublisherEmulatorTest : ::testing::Test {
    outpost::testing::TempFolder data{"publisher"};
    PublisherEmulator emulator{data.path};
    outpost::testing::TestWorld world;
    platform::HttpClient client{world.engine()};

    // The emulator is already running when this writes the document. The temporary stream closes
    // at the end of the statement, so the text is on disk before a test fetches it.
    PublisherEmulatorTest() { std::ofstream(data.path / PublisherEmulator::kRemoteConfigFile) << R"({"k":"v"})"; }

    // Sends a GET and blocks until it is answered or 20 real seconds have passed, whatever
    // `timeoutSeconds` says.
    HttpResponse Fetch(const std::string& target, double timeoutSeconds = 30) {
        HttpRequest request;
        request.url = emulator.baseUrl() + target;
        request.timeoutSeconds = timeoutSeconds;
        auto sent = client.Send(request);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!sent.response.IsCompleted() && std::chrono::steady_clock::now() < giveUp) {
            // A tick of zero seconds runs a frame without adding frame time.
            world.engine().Tick(0.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(sent.response.IsCompleted()) << "no answer from " << target;
        // An unfinished response has no result to read; the empty one lets the test go on after
        // the failure is recorded.
        return sent.response.IsCompleted() ? sent.response.Result() : HttpResponse{};
    }
};

TEST_F(PublisherEmulatorTest, ServesTheRemoteConfigurationDocumentFromItsDataFolder) {
    HttpResponse r = Fetch("/remote-config");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, R"({"k":"v"})");
    EXPECT_EQ(r.Header("Content-Type"), "application/json");

    // Read at each request: a test may change the answer between fetches.
    std::ofstream(data.path / PublisherEmulator::kRemoteConfigFile) << R"({"k":"w"})";
    EXPECT_EQ(Fetch("/remote-config").body, R"({"k":"w"})");

    // A known route whose document is missing and a route that does not exist both answer 404.
    std::filesystem::remove(data.path / PublisherEmulator::kRemoteConfigFile);
    EXPECT_EQ(Fetch("/remote-config").status, 404);
    EXPECT_EQ(Fetch("/no-such-route").status, 404);
}

TEST_F(PublisherEmulatorTest, LogsEveryRequestInOrderWithItsQueryAndHeaders) {
    Fetch("/remote-config?device=a");
    Fetch("/elsewhere");
    emulator.InjectFault("/remote-config", {.closeConnection = true});
    Fetch("/remote-config");
    const auto log = emulator.requestLog();
    ASSERT_GE(log.size(), 3u);  // a client may send again once on a reused connection that died
    EXPECT_EQ(log[0].method, "GET");
    EXPECT_EQ(log[0].path, "/remote-config");
    EXPECT_EQ(log[0].query, "device=a");
    EXPECT_EQ(log[1].path, "/elsewhere");
    EXPECT_EQ(log[2].path, "/remote-config");  // logged though the fault cut it off
    bool hasHost = false;
    // The port is chosen at run time, so only the part before it is compared.
    for (const auto& [name, value] : log[0].headers) hasHost |= name == "Host" && value.starts_with("127.0.0.1:");
    EXPECT_TRUE(hasHost);
    // All entries but the one for /elsewhere: 3 in the log give 2, and 4 after a resend give 3.
    EXPECT_EQ(emulator.RequestsTo("/remote-config"), static_cast<int>(log.size()) - 1);
}

TEST_F(PublisherEmulatorTest, InjectedFaultsBreakOnlyTheirRouteUntilCleared) {
    // A fault together with what the client should report for it; a status of 0 means that the
    // connection ended before any status arrived.
    struct Case {
        const char* name;
        RouteFault fault;
        HttpError error;
        long status;
    };
    // The truncated case still expects 200, because the status and headers go out before the body
    // is cut. The last case shows that a delay combines with another fault.
    const Case cases[] = {
        {"status", {.status = 500}, HttpError::None, 500},
        {"closed connection", {.closeConnection = true}, HttpError::ConnectionLost, 0},
        {"truncated body", {.truncateBody = true}, HttpError::Truncated, 200},
        {"short delay, then the answer", {.delaySeconds = 0.05}, HttpError::None, 200},
        {"delay, then a status", {.delaySeconds = 0.05, .status = 503}, HttpError::None, 503},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emulator.InjectFault("/remote-config", c.fault);
        HttpResponse broken = Fetch("/remote-config");
        EXPECT_EQ(broken.error, c.error) << broken.errorText;
        EXPECT_EQ(broken.status, c.status);
        EXPECT_EQ(Fetch("/other").status, 404);  // other routes answer as usual
        // Clearing inside the loop gives the next case a healthy route, which the fetch below
        // confirms.
        emulator.ClearFaults();
        EXPECT_EQ(Fetch("/remote-config").body, R"({"k":"v"})");
    }
}

TEST_F(PublisherEmulatorTest, ALongDelayTimesTheClientOutAndDoesNotHoldUpShutDown) {
    emulator.InjectFault("/remote-config", {.delaySeconds = 600});
    HttpRequest request;
    request.url = emulator.baseUrl() + "/remote-config";
    request.timeoutSeconds = 3;
    auto sent = client.Send(request);
    // Takes the engine past the 3 second timeout; the loop below then allows real time for the
    // result to arrive.
    world.StepSeconds(3.1);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!sent.response.IsCompleted() && std::chrono::steady_clock::now() < giveUp) world.engine().Tick(0.0);
    ASSERT_TRUE(sent.response.IsCompleted());
    EXPECT_EQ(sent.response.Result().error, HttpError::TimedOut);

    // The handler still waits out its delay; a second emulator stopping while one waits shows
    // that stopping cuts the wait short (this test would otherwise last ten minutes).
    auto other = std::make_unique<PublisherEmulator>(data.path);
    other->InjectFault("/remote-config", {.delaySeconds = 600});
    request.url = other->baseUrl() + "/remote-config";
    // This request is expected to end through the emulator's stop, as the ConnectionLost below
    // shows, and not through a timeout of its own.
    request.timeoutSeconds = 0;
    auto waiting = client.Send(request);
    // The request is logged before its delay begins, so a count of 1 means that the handler is
    // waiting or about to wait. This loop does not tick, so it relies on the client sending
    // without one.
    while (other->RequestsTo("/remote-config") == 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto before = std::chrono::steady_clock::now();
    other.reset();
    // Ten seconds leaves room for a slow machine yet is far below the 600 second delay.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(10));
    while (!waiting.response.IsCompleted() && std::chrono::steady_clock::now() < giveUp) world.engine().Tick(0.0);
    ASSERT_TRUE(waiting.response.IsCompleted());
    EXPECT_EQ(waiting.response.Result().error, HttpError::ConnectionLost);
}

/// Whether a TCP connection to `address`:`port` is taken.
bool Connects(in_addr address, int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr = address;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    // The call blocks until the connection is accepted or fails; the socket is closed either way.
    const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    close(fd);
    return connected;
}

TEST(PublisherEmulator, ListensOnLoopbackOnlyAndRefusesAPortInUse) {
    outpost::testing::TempFolder data{"publisher"};
    PublisherEmulator first(data.path);
    EXPECT_GT(first.port(), 0);
    EXPECT_EQ(first.baseUrl(), "http://127.0.0.1:" + std::to_string(first.port()));
    // The first emulator still holds the port, so the second constructor must throw.
    EXPECT_THROW(PublisherEmulator(data.path, first.port()), std::runtime_error);

    in_addr loopback{htonl(INADDR_LOOPBACK)};
    EXPECT_TRUE(Connects(loopback, first.port()));
    ifaddrs* interfaces = nullptr;
    ASSERT_EQ(getifaddrs(&interfaces), 0);
    int others = 0;
    for (ifaddrs* i = interfaces; i; i = i->ifa_next) {
        // An interface may have no address, and only IPv4 ones can be tried with `Connects`.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
        const in_addr address = reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr;
        if ((ntohl(address.s_addr) >> 24) == 127) continue;
        ++others;
        EXPECT_FALSE(Connects(address, first.port())) << "reachable on " << inet_ntoa(address);
    }
    freeifaddrs(interfaces);
    // Skipping comes last, so the loopback checks above have run even on a machine with no other
    // interface.
    if (others == 0) GTEST_SKIP() << "no other interface to try";
}

}  // namespace
