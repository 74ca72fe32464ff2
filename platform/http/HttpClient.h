#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "engine/Task.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResponse.h"

namespace engine {
class Engine;
}

namespace platform {

class HttpWorker;

/// HTTP for the game and the SDK. Transfers run on one worker thread; answers and progress reach
/// the main thread at the engine's dispatch of posted callbacks. Time-outs are kept on the
/// engine's clock, so a manual clock drives them. Main thread only; it must not outlive `engine`.
class HttpClient {
public:
    using RequestId = std::uint64_t;
    struct Sent {
        RequestId id = 0;
        engine::Task<HttpResponse> response;  ///< never fails: a missing answer is an HttpError
    };

    explicit HttpClient(engine::Engine& engine);
    /// Drops every transfer unanswered (awaiting them gives a broken-promise error) and joins the
    /// worker.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    Sent Send(HttpRequest request);
    /// Ends the transfer with HttpError::Cancelled unless its answer is already on its way.
    void Cancel(RequestId id);
    /// Requests sent and not yet answered on the main thread.
    std::size_t inFlight() const { return pending_.size(); }

private:
    struct Pending;

    void Complete(RequestId id, HttpResponse response);
    void ShowProgress(RequestId id);
    void WatchDeadlines();

    engine::Engine& engine_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::map<RequestId, Pending> pending_;
    std::set<std::pair<double, RequestId>> deadlines_;
    bool watching_ = false;
    RequestId nextId_ = 1;
    std::unique_ptr<HttpWorker> worker_;  // last: joined before the rest goes
};

}  // namespace platform
