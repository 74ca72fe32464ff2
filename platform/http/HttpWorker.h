#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/http/HttpProgress.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResponse.h"

namespace platform {

/// The thread that drives every transfer through one curl multi handle. Its callbacks run on
/// that thread; `done` gets every added transfer exactly once, with the others that ended in the
/// same pass, except for those still running when the worker is destroyed.
class HttpWorker {
public:
    struct Finished {
        std::uint64_t id;
        HttpResponse response;
    };
    using Done = std::function<void(std::vector<Finished> finished)>;
    using Progressed = std::function<void(std::uint64_t id)>;

    HttpWorker(Done done, Progressed progressed);
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    /// `progress` is null when nobody watches it.
    void Add(std::uint64_t id, HttpRequest request, std::shared_ptr<HttpProgress> progress);
    /// Ends a running transfer with `reason`; nothing for one that already ended.
    void Stop(std::uint64_t id, HttpError reason);

private:
    struct Command {
        std::uint64_t id;
        HttpRequest request;
        std::shared_ptr<HttpProgress> progress;
        HttpError stopReason = HttpError::None;  ///< None: add; otherwise stop
    };
    class Loop;

    void Push(Command command);
    void Run();

    Done done_;
    Progressed progressed_;
    std::mutex mutex_;
    std::vector<Command> commands_;
    bool quitting_ = false;
    void* multi_ = nullptr;  // CURLM, kept out of this header
    std::thread thread_;
};

}  // namespace platform
