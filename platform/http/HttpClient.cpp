/*
 * Keeps one pending entry per request on the main thread while a worker does the transfer. `Send`
 * files the entry and hands the request over; the worker's answer is posted back to `Complete`,
 * which removes the entry and fulfils the task. Cancelling and timing out only ask the worker to
 * stop, so they end in `Complete` too.
 */
#include "platform/http/HttpClient.h"

#include <cassert>

#include "engine/Engine.h"
#include "platform/http/HttpWorker.h"

namespace platform {

struct HttpClient::Pending {
    engine::TaskCompletionSource<HttpResponse> source;
    std::function<void(std::uint64_t, std::optional<std::uint64_t>)> onProgress;
    std::shared_ptr<HttpProgress> progress;
    double deadline = 0;  ///< on the engine's real-time clock; 0: none
};

HttpClient::HttpClient(engine::Engine& engine) : engine_(engine) {
    // The worker's callbacks hop to the main thread; the flag turns away those that arrive
    // after this client is gone.
    worker_ = std::make_unique<HttpWorker>(
        [this, alive = alive_](std::vector<HttpWorker::Finished> finished) {
            engine_.Post([this, alive, finished = std::move(finished)]() mutable {
                // The destructor clears the flag on this same thread, so it cannot change between
                // the check and the use of `this`.
                if (!*alive) return;
                for (auto& f : finished) Complete(f.id, std::move(f.response));
            });
        },
        [this, alive = alive_](std::uint64_t id) {
            engine_.Post([this, alive, id] {
                if (*alive) ShowProgress(id);
            });
        });
}

HttpClient::~HttpClient() {
    assert(engine_.IsMainThread());
    *alive_ = false;
    worker_.reset();
}

HttpClient::Sent HttpClient::Send(HttpRequest request) {
    assert(engine_.IsMainThread() && "HttpClient is used from the main thread");
    const RequestId id = nextId_++;
    Pending& p = pending_[id];
    // Taken out before the request moves to the worker, so the callback stays on the main thread.
    p.onProgress = std::move(request.onProgress);
    if (p.onProgress) p.progress = std::make_shared<HttpProgress>();
    if (request.timeoutSeconds > 0) {
        p.deadline = engine_.clock().RealSeconds() + request.timeoutSeconds;
        // The id in the pair keeps requests with equal deadlines apart. With the clock at 100 and
        // a timeout of 5, the entry is {105, id}.
        deadlines_.emplace(p.deadline, id);
        WatchDeadlines();
    }
    Sent sent{id, p.source.task()};
    worker_->Add(id, std::move(request), p.progress);
    return sent;
}

void HttpClient::Cancel(RequestId id) {
    if (pending_.contains(id)) worker_->Stop(id, HttpError::Cancelled);
}

void HttpClient::Complete(RequestId id, HttpResponse response) {
    auto found = pending_.find(id);
    if (found == pending_.end()) return;
    Pending p = std::move(found->second);
    pending_.erase(found);
    // Needs the exact value stored by `Send`; 0 means there was no deadline or it has already
    // fired.
    if (p.deadline > 0) deadlines_.erase({p.deadline, id});
    p.source.SetResult(std::move(response));
}

void HttpClient::ShowProgress(RequestId id) {
    auto found = pending_.find(id);
    if (found == pending_.end()) return;
    HttpProgress& progress = *found->second.progress;
    progress.shown.store(true);  // before reading, so a later step posts again
    const std::int64_t total = progress.total.load();
    // A negative total means the size is unknown and is passed as no value; 0 is passed as a real
    // size.
    found->second.onProgress(progress.received.load(),
                             total < 0 ? std::nullopt : std::optional<std::uint64_t>(static_cast<std::uint64_t>(total)));
}

void HttpClient::WatchDeadlines() {
    if (watching_ || deadlines_.empty()) return;
    watching_ = true;
    // Once a frame while a deadline is set; the worker ends the transfer and answers as usual.
    engine_.Post([this, alive = alive_] {
        if (!*alive) return;
        watching_ = false;
        const double now = engine_.clock().RealSeconds();
        while (!deadlines_.empty() && deadlines_.begin()->first <= now) {
            const RequestId id = deadlines_.begin()->second;
            deadlines_.erase(deadlines_.begin());
            // The entry must still exist here: `Complete` drops a request's deadline together with
            // its entry.
            pending_.at(id).deadline = 0;
            worker_->Stop(id, HttpError::TimedOut);
        }
        WatchDeadlines();
    });
}

}  // namespace platform
