/*
 * Tests the HTTP client over real loopback sockets, with a server whose bytes and way of ending
 * each test chooses. Transfers take real time on a worker, while answers and progress arrive on
 * the main thread as frames run. Time-outs follow the engine's manual clock, which moves only when
 * a test steps it. The usual path is therefore to send, step the clock if a time-out is wanted,
 * let Settle run frames until the answer is there, and then compare the error, status, body or
 * files.
 */
#include "platform/http/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/http/LoopbackServer.h"
#include "tests/support/TestWorld.h"

namespace {

using outpost::testing::LoopbackServer;
using platform::HttpClient;
using platform::HttpError;
using platform::HttpMethod;
using platform::HttpRequest;
using platform::HttpResponse;
using Then = LoopbackServer::Then;

/// Runs frames without moving the manual clock until the answer is on the main thread; the
/// transfer itself takes real time on the worker.
std::optional<HttpResponse> Settle(outpost::testing::TestWorld& world, const HttpClient::Sent& sent) {
    // Measured on the steady clock, since the manual one stands still in this loop. It turns a
    // hang into an empty result, which the callers catch with ASSERT_TRUE before they read the
    // answer.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!sent.response.IsCompleted() && std::chrono::steady_clock::now() < giveUp) {
        world.engine().Tick(0.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!sent.response.IsCompleted()) return std::nullopt;
    return sent.response.Result();
}

// Sets only the address, so the method and all limits keep their defaults; the first test shows
// that the default method goes out as GET. Other tests start from this and change single fields.
HttpRequest Get(std::string url) {
    HttpRequest r;
    r.url = std::move(url);
    return r;
}

// Reads in binary, so the bytes are compared as written. A file that cannot be opened gives an
// empty string.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The client is declared after the world, so it is destroyed while the engine it refers to still
// exists.
struct HttpClientTest : ::testing::Test {
    outpost::testing::TestWorld world;
    HttpClient client{world.engine()};
};

TEST_F(HttpClientTest, GetReturnsStatusHeadersAndBodyOnTheMainThread) {
    LoopbackServer server([](const std::string&) {
        return LoopbackServer::Reply{LoopbackServer::Answer(200, "hello", "X-Kind: greeting\r\n")};
    });
    auto sent = client.Send(Get(server.Url("/greet")));
    bool continuedOnMain = false;
    // Added before any frame has run, so it records the thread on which the answer is delivered,
    // not the one that adds it.
    sent.response.ContinueWith([&](const HttpResponse&) { continuedOnMain = world.engine().IsMainThread(); });
    auto r = Settle(world, sent);
    ASSERT_TRUE(r);
    // Settle returns as soon as the task is complete; one more frame lets the continuation run
    // before its flag is checked.
    world.engine().Tick(0.0);
    EXPECT_TRUE(r->ok()) << r->errorText;
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, "hello");
    // The server sent "X-Kind": header names are matched without regard to case.
    EXPECT_EQ(r->Header("x-kind"), "greeting");
    EXPECT_TRUE(continuedOnMain);
    EXPECT_EQ(client.inFlight(), 0u);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(server.requests()[0].starts_with("GET /greet HTTP/1.1\r\n"));
}

TEST_F(HttpClientTest, PostSendsItsBodyAndHeaders) {
    LoopbackServer server([](const std::string&) { return LoopbackServer::Reply{LoopbackServer::Answer(201, "")}; });
    HttpRequest post = Get(server.Url("/api/event"));
    post.method = HttpMethod::Post;
    post.body = R"({"a":1})";
    post.headers = {{"Content-Type", "application/json"}, {"X-Token", "t1"}};
    auto r = Settle(world, client.Send(post));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 201);
    // The server records a request before it replies, so once an answer is here the request can be
    // read without waiting.
    const std::string got = server.requests().at(0);
    EXPECT_TRUE(got.starts_with("POST /api/event HTTP/1.1\r\n")) << got;
    EXPECT_NE(got.find("Content-Type: application/json\r\n"), std::string::npos);
    EXPECT_NE(got.find("X-Token: t1\r\n"), std::string::npos);
    // The body must follow the blank line directly, with nothing after its 7 bytes.
    EXPECT_TRUE(got.ends_with("\r\n\r\n{\"a\":1}")) << got;
}

TEST_F(HttpClientTest, RedirectsAreFollowedUnlessTheRequestSaysNot) {
    LoopbackServer server([](const std::string& request) {
        // The Location is only a path, so the client has to resolve it against the address it
        // asked, which leads back to this server.
        if (request.starts_with("GET /click")) return LoopbackServer::Reply{LoopbackServer::Answer(302, "", "Location: /store\r\n")};
        return LoopbackServer::Reply{LoopbackServer::Answer(200, "store page")};
    });
    auto followed = Settle(world, client.Send(Get(server.Url("/click"))));
    ASSERT_TRUE(followed);
    EXPECT_EQ(followed->status, 200);
    EXPECT_EQ(followed->body, "store page");

    HttpRequest stay = Get(server.Url("/click"));
    stay.followRedirects = false;
    auto kept = Settle(world, client.Send(stay));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->status, 302);
    EXPECT_EQ(kept->Header("Location"), "/store");
    // A redirect that is not followed is no transport error, so `error` stays None; ok() is false
    // all the same, because the status is not a success.
    EXPECT_EQ(kept->error, HttpError::None);
    EXPECT_FALSE(kept->ok());
}

// Each way a peer can fail ends the request with its own error, and none hangs.
TEST_F(HttpClientTest, BrokenAnswersEndAsClearFailures) {
    struct Case {
        const char* name;
        LoopbackServer::Reply reply;
        std::uint64_t limit;
        HttpError expected;
    };
    // The head of this answer takes 61 bytes, so a cut at 5000 leaves 4939 of the 100000 announced
    // body bytes. A reset at that point must be told apart from an orderly close, which is
    // reported as Truncated.
    const std::string big(100000, 'x');
    // The two rows with a limit of 1000 exceed it in different ways: one announces 100000 bytes in
    // its head, the other gives no length, so the excess shows only as the bytes are counted. The
    // other rows use 1048576 bytes, more than any body here, so the limit plays no part.
    const Case cases[] = {
        {"reset before answering", {"", Then::Reset}, 1u << 20, HttpError::ConnectionLost},
        {"closed before answering", {"", Then::Close}, 1u << 20, HttpError::ConnectionLost},
        {"reset in the body", {LoopbackServer::Answer(200, big).substr(0, 5000), Then::Reset}, 1u << 20,
         HttpError::ConnectionLost},
        {"body shorter than announced", {LoopbackServer::Answer(200, big).substr(0, 5000), Then::Close}, 1u << 20,
         HttpError::Truncated},
        {"announced length over the limit", {LoopbackServer::Answer(200, big)}, 1000, HttpError::TooLarge},
        {"unannounced body over the limit",
         {"HTTP/1.1 200 X\r\nConnection: close\r\n\r\n" + big, Then::Close}, 1000, HttpError::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh server for each row. The handler refers to the row, which outlives the server.
        LoopbackServer server([&c](const std::string&) { return c.reply; });
        HttpRequest request = Get(server.Url());
        request.maxResponseBytes = c.limit;
        auto r = Settle(world, client.Send(request));
        ASSERT_TRUE(r) << "no answer";
        EXPECT_EQ(r->error, c.expected) << r->errorText;
        EXPECT_FALSE(r->ok());
        EXPECT_FALSE(r->errorText.empty());
        if (c.expected == HttpError::TooLarge) {
            EXPECT_EQ(r->errorText, "the answer is larger than 1000 bytes");
        }
    }
}

TEST_F(HttpClientTest, NothingListeningIsCouldNotConnect) {
    int port;
    { LoopbackServer gone([](const std::string&) { return LoopbackServer::Reply{}; }); port = std::stoi(gone.Url().substr(17)); }
    auto r = Settle(world, client.Send(Get("http://127.0.0.1:" + std::to_string(port) + "/")));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->error, HttpError::CouldNotConnect);
}

TEST_F(HttpClientTest, AServerThatNeverAnswersTimesOutOnTheEngineClock) {
    // Hold sends nothing and keeps the connection open, so only the client's own time-out can end
    // the request.
    LoopbackServer server([](const std::string&) { return LoopbackServer::Reply{"", Then::Hold}; });
    HttpRequest request = Get(server.Url());
    request.timeoutSeconds = 5;
    auto sent = client.Send(request);
    // 4.9 seconds is just inside the limit of 5, and the next step brings it to 5.1. Settle then
    // gives the worker real time to finish without moving the clock further.
    world.StepSeconds(4.9);
    EXPECT_FALSE(sent.response.IsCompleted());
    world.StepSeconds(0.2);
    auto r = Settle(world, sent);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->error, HttpError::TimedOut);
    EXPECT_EQ(client.inFlight(), 0u);
}

TEST_F(HttpClientTest, CancelEndsATransferAndLeavesOthersRunning) {
    LoopbackServer server([](const std::string& request) {
        if (request.starts_with("GET /slow")) return LoopbackServer::Reply{"", Then::Hold};
        return LoopbackServer::Reply{LoopbackServer::Answer(200, "quick")};
    });
    auto slow = client.Send(Get(server.Url("/slow")));
    // Cancelled before any frame has run. The second request goes to the same client afterwards
    // and must still be answered.
    client.Cancel(slow.id);
    auto quick = Settle(world, client.Send(Get(server.Url("/quick"))));
    auto cancelled = Settle(world, slow);
    ASSERT_TRUE(cancelled && quick);
    EXPECT_EQ(cancelled->error, HttpError::Cancelled);
    EXPECT_EQ(quick->body, "quick");
    client.Cancel(slow.id);  // already over: nothing happens
    EXPECT_EQ(client.inFlight(), 0u);
}

TEST_F(HttpClientTest, InvalidAddressesAreRefused) {
    // The last two are well-formed addresses whose scheme is not HTTP. A refusal arrives as an
    // ordinary answer with an error, so callers handle it like any other failure.
    for (const char* url : {"", "not a url", "file:///etc/passwd", "ftp://127.0.0.1/"}) {
        SCOPED_TRACE(url);
        auto r = Settle(world, client.Send(Get(url)));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->error, HttpError::InvalidRequest) << r->errorText;
    }
}

struct HttpDownloadTest : HttpClientTest {
    // The world belongs to the base class and is ready when this is set; the constructor body then
    // creates the folder.
    std::filesystem::path folder = world.dataDir() / "downloads";
    HttpDownloadTest() { std::filesystem::create_directories(folder); }
    // Lists whatever lies in the folder, so a temporary file left there shows up too. The order of
    // a directory listing is unspecified, which does not matter here, as the tests expect one name
    // or none.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
        return names;
    }
};

TEST_F(HttpDownloadTest, WritesTheFileOnlyWhenCompleteAndReportsProgress) {
    const std::string body(300000, 'c');
    LoopbackServer server([&](const std::string&) { return LoopbackServer::Reply{LoopbackServer::Answer(200, body)}; });
    HttpRequest request = Get(server.Url("/creative.png"));
    request.downloadTo = folder / "creative.png";
    std::vector<std::uint64_t> seen;
    std::optional<std::uint64_t> total;
    request.onProgress = [&](std::uint64_t received, std::optional<std::uint64_t> announced) {
        // Progress must not be reported from the worker, since the callback touches the test's
        // variables without a lock.
        EXPECT_TRUE(world.engine().IsMainThread());
        seen.push_back(received);
        total = announced;
    };
    auto r = Settle(world, client.Send(request));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ok()) << r->errorText;
    // A downloaded body goes to the file and is not also kept in memory.
    EXPECT_TRUE(r->body.empty());
    EXPECT_EQ(ReadFile(folder / "creative.png"), body);
    EXPECT_EQ(Files(), std::vector<std::string>{"creative.png"});
    ASSERT_FALSE(seen.empty());
    // Equal neighbours are allowed: the count may repeat but must never go back.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // The last report may come before the final bytes, so it is only bounded by the size; the
    // announced total must match it exactly.
    EXPECT_LE(seen.back(), body.size());
    EXPECT_EQ(total, body.size());
}

TEST_F(HttpDownloadTest, AFailedDownloadLeavesNoFileAndKeepsAnOlderOne) {
    struct Case {
        const char* name;
        LoopbackServer::Reply reply;
    };
    const std::string body(50000, 'n');
    // The first two rows send 2000 bytes, a head of 60 and 1940 of the 50000 body bytes, and then
    // break off. The 404 arrives complete, but its text must not end up in the file.
    const Case cases[] = {
        {"truncated", {LoopbackServer::Answer(200, body).substr(0, 2000), Then::Close}},
        {"reset", {LoopbackServer::Answer(200, body).substr(0, 2000), Then::Reset}},
        {"not found", {LoopbackServer::Answer(404, "missing")}},
    };
    std::ofstream(folder / "kept.png") << "old";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server([&c](const std::string&) { return c.reply; });
        HttpRequest request = Get(server.Url());
        request.downloadTo = folder / "new.png";
        auto r = Settle(world, client.Send(request));
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->ok());
        // The same failure again, now with a file already at the target: it must keep its old
        // content until a download has succeeded.
        request.downloadTo = folder / "kept.png";
        r = Settle(world, client.Send(request));
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->ok());
        EXPECT_EQ(Files(), std::vector<std::string>{"kept.png"});
        EXPECT_EQ(ReadFile(folder / "kept.png"), "old");
    }
}

TEST_F(HttpDownloadTest, ATimedOutOrCancelledDownloadRemovesItsTemporaryFile) {
    LoopbackServer server([](const std::string&) {
        // Announces 100000 bytes, sends 7 and then stays silent, so both downloads stop in the
        // middle of the body.
        return LoopbackServer::Reply{"HTTP/1.1 200 X\r\nContent-Length: 100000\r\n\r\npartial", Then::Hold};
    });
    HttpRequest request = Get(server.Url());
    request.downloadTo = folder / "a.bin";
    request.timeoutSeconds = 2;
    auto timedOut = client.Send(request);
    request.downloadTo = folder / "b.bin";
    request.timeoutSeconds = 0;
    auto cancelled = client.Send(request);
    // Waits until the server has received both requests, so that the cancel and the time-out hit
    // transfers that are under way. No frame runs and the engine clock does not move meanwhile.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (server.requests().size() < 2 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Cancelled before the clock moves, so the two downloads end for different reasons. The step
    // of 2.1 seconds then passes the first one's limit of 2.
    client.Cancel(cancelled.id);
    world.StepSeconds(2.1);
    auto a = Settle(world, timedOut);
    auto b = Settle(world, cancelled);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->error, HttpError::TimedOut);
    EXPECT_EQ(b->error, HttpError::Cancelled);
    EXPECT_TRUE(Files().empty());
}

TEST_F(HttpDownloadTest, AFolderThatCannotBeWrittenIsAFileError) {
    // The server would answer with success, so the error can only come from the target, whose
    // parent folder does not exist.
    LoopbackServer server([](const std::string&) { return LoopbackServer::Reply{LoopbackServer::Answer(200, "x")}; });
    HttpRequest request = Get(server.Url());
    request.downloadTo = folder / "no-such-folder" / "x.bin";
    auto r = Settle(world, client.Send(request));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->error, HttpError::FileError);
}

TEST(HttpClientLifetime, DestroyingTheClientWithTransfersRunningNeitherHangsNorAnswersLater) {
    outpost::testing::TestWorld world;
    LoopbackServer server([](const std::string&) { return LoopbackServer::Reply{"", Then::Hold}; });
    // Lives outside the block so that it outlasts the client; it ends up holding the last of the
    // 20 requests.
    engine::Task<HttpResponse> orphan;
    {
        // The server holds every connection and is destroyed after this client, so the client's
        // destructor has to give up the running transfers itself.
        HttpClient client(world.engine());
        for (int i = 0; i < 20; ++i) orphan = client.Send(Get(server.Url())).response;
    }
    world.StepFrames(3);
    ASSERT_TRUE(orphan.IsCompleted());
    // The task ends without a value: reading it throws instead of handing out a late answer or
    // blocking for ever.
    EXPECT_THROW(orphan.Result(), std::future_error);
}

}  // namespace
