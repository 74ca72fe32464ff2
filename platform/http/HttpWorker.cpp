/*
 * Runs HTTP transfers on one background thread through a curl multi handle. Callers queue add and
 * stop commands under a mutex and wake the thread, which takes the whole queue, applies it, lets
 * curl move data, hands over what ended and sleeps in curl's poll. The curl callbacks fill each
 * Transfer on that same thread, so transfers need no lock; the mutex guards just the queue and the
 * quit flag. A transfer that ends, by itself or by a stop, leaves the multi handle before its
 * download file is settled and its result is queued for the hand-over.
 */
#include "platform/http/HttpWorker.h"

#include <curl/curl.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <system_error>

namespace platform {
namespace {

// curl's global set-up is process-wide, so the static flag lets several workers be constructed,
// even at once, with a single initialisation.
void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

/// One transfer with what its callbacks fill in.
struct Transfer {
    std::uint64_t id = 0;
    HttpRequest request;
    std::shared_ptr<HttpProgress> progress;
    // Borrowed from the worker, which outlives every Transfer because its destructor joins the
    // thread first.
    const HttpWorker::Progressed* progressed = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpResponse response;
    std::uint64_t received = 0;
    bool tooLarge = false;
    bool fileFailed = false;
    std::FILE* file = nullptr;
    std::filesystem::path partial;

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    // The easy handle goes first because it still points at the header list and the request body.
    // It must already be out of the multi handle by then.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
        DropFile();
    }
    // Can be called repeatedly. An empty `partial` means there is nothing to delete, which is how
    // a download that was moved into place survives this call.
    void DropFile() {
        if (file) std::fclose(file);
        file = nullptr;
        if (!partial.empty()) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            partial.clear();
        }
    }
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // Checked before anything is stored, so the body never exceeds the limit. With a limit of 100
    // and 90 received, a chunk of 10 is kept and one of 11 ends the transfer.
    if (t.received + n > t.request.maxResponseBytes) {
        t.tooLarge = true;
        return 0;  // curl ends the transfer with a write error
    }
    t.received += n;
    if (t.file) {
        if (std::fwrite(data, 1, n, t.file) != n) {
            // The short return gives the same curl code as an oversized body; the two flags are
            // set apart, and ErrorOf reads `tooLarge` to choose between them.
            t.fileFailed = true;
            return 0;
        }
    } else {
        t.response.body.append(data, n);
    }
    return n;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    std::string_view line(data, n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
        t.response.headers.clear();  // a new answer after a redirect or a 100 Continue
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        t.response.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    }
    return n;
}

int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto& t = *static_cast<Transfer*>(user);
    auto& p = *t.progress;
    if (static_cast<std::uint64_t>(now) == p.received.load()) return 0;
    p.received.store(static_cast<std::uint64_t>(now));
    // curl reports 0 while the length is unknown, which is stored as -1.
    p.total.store(total > 0 ? static_cast<std::int64_t>(total) : -1);
    // Both numbers are stored before the flag is taken. Further steps stay silent until `shown` is
    // set again, so a fast download does not flood the callback.
    if (p.shown.exchange(false)) (*t.progressed)(t.id);
    return 0;
}

// Codes not listed, such as a failed TLS handshake or too many redirects, come out as
// ConnectionLost.
HttpError ErrorOf(const Transfer& t, CURLcode code) {
    switch (code) {
        case CURLE_OK: return HttpError::None;
        case CURLE_WRITE_ERROR: return t.tooLarge ? HttpError::TooLarge : HttpError::FileError;
        case CURLE_FILESIZE_EXCEEDED: return HttpError::TooLarge;
        case CURLE_OPERATION_TIMEDOUT: return HttpError::TimedOut;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return HttpError::CouldNotConnect;
        case CURLE_PARTIAL_FILE: return HttpError::Truncated;
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_BAD_FUNCTION_ARGUMENT: return HttpError::InvalidRequest;
        default: return HttpError::ConnectionLost;
    }
}

/// None when the transfer can start.
HttpError Configure(Transfer& t) {
    CURL* e = t.easy;
    const HttpRequest& r = t.request;
    // Perform gets the Transfer back from this pointer, so the object must not move while curl
    // holds the handle.
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    // Keeps curl from using signals for its timeouts, which would disturb a process with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");  // loopback never goes through a proxy
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, r.followRedirects ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    // Refuses an answer by its announced length before the body arrives; OnBody enforces the same
    // limit when no length is announced.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxResponseBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    if (t.progress) {
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &OnProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
    }
    if (r.method == HttpMethod::Post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        // curl keeps this pointer without copying, so the body must stay unchanged until the
        // transfer ends. The explicit size above lets it contain zero bytes.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
    }
    for (const auto& [name, value] : r.headers) t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
    if (r.method == HttpMethod::Post) t.headers = curl_slist_append(t.headers, "Expect:");  // no 100-continue round trip
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    if (!r.downloadTo.empty()) {
        t.partial = r.downloadTo;
        // The id keeps simultaneous downloads to one target apart: transfer 7 for "map.zip" writes
        // "map.zip.part-7".
        t.partial += ".part-" + std::to_string(t.id);
        t.file = std::fopen(t.partial.c_str(), "wb");
        if (!t.file) {
            t.partial.clear();
            return HttpError::FileError;
        }
    }
    return curl_easy_setopt(e, CURLOPT_URL, r.url.c_str()) == CURLE_OK ? HttpError::None : HttpError::InvalidRequest;
}

/// Settles the download file and fills in what the answer said.
HttpResponse Finish(Transfer& t, HttpError error, const char* errorText) {
    HttpResponse& r = t.response;
    r.error = error;
    if (error == HttpError::TooLarge) {
        r.errorText = "the answer is larger than " + std::to_string(t.request.maxResponseBytes) + " bytes";
    } else if (error != HttpError::None) {
        r.errorText = errorText;
    }
    // Stays 0 when no answer head arrived.
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
    if (t.file) {
        // Closing flushes what is still buffered, so a full disk may show up only here; the result
        // must be known before the file is renamed.
        const bool closed = std::fclose(t.file) == 0;
        t.file = nullptr;
        if (r.error == HttpError::None && !closed) r.error = HttpError::FileError;
        // A complete answer such as a 404 keeps error None, but its body is not moved to the
        // target and DropFile deletes it.
        if (r.ok()) {
            std::error_code failed;
            std::filesystem::rename(t.partial, t.request.downloadTo, failed);
            if (failed) {
                r.error = HttpError::FileError;
                r.errorText = failed.message();
            } else {
                t.partial.clear();
            }
        }
        t.DropFile();
    }
    // `r` is a reference, so without the move the whole body would be copied.
    return std::move(r);
}

}  // namespace

/// The worker's own state: the transfers it runs, by id.
class HttpWorker::Loop {
public:
    explicit Loop(HttpWorker& worker) : w_(worker), multi_(static_cast<CURLM*>(worker.multi_)) {}
    ~Loop() {
        // Runs before `running_` is destroyed, so each handle leaves the multi handle before its
        // Transfer cleans it up.
        for (auto& [id, t] : running_) curl_multi_remove_handle(multi_, t->easy);
    }
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;

    void Apply(Command& c) {
        if (c.stopReason != HttpError::None) {
            auto found = running_.find(c.id);
            // The transfer ended before the stop was applied, and its result has been queued or
            // handed over already.
            if (found == running_.end()) return;
            End(found, c.stopReason, c.stopReason == HttpError::TimedOut ? "no answer in time" : "cancelled");
            return;
        }
        auto t = std::make_unique<Transfer>();
        t->id = c.id;
        t->request = std::move(c.request);
        t->progress = std::move(c.progress);
        t->progressed = &w_.progressed_;
        t->easy = curl_easy_init();
        Transfer& added = *t;
        // The map owns the Transfer through a pointer, so `added` and the addresses given to curl
        // stay valid as other entries come and go. An id must not be reused while its transfer
        // runs.
        auto at = running_.emplace(c.id, std::move(t)).first;
        HttpError refused = added.easy ? Configure(added) : HttpError::InvalidRequest;
        if (refused == HttpError::None && curl_multi_add_handle(multi_, added.easy) != CURLM_OK)
            refused = HttpError::InvalidRequest;
        if (refused != HttpError::None) {
            running_.erase(at);  // never added to the multi handle: nothing to remove
            HttpResponse response;
            response.error = refused;
            response.errorText = refused == HttpError::FileError ? "the download file could not be opened"
                                                                  : "the request could not be set up";
            finished_.push_back({c.id, std::move(response)});
        }
    }

    void Perform() {
        int running = 0;
        curl_multi_perform(multi_, &running);
        int queued = 0;
        while (CURLMsg* m = curl_multi_info_read(multi_, &queued)) {
            if (m->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &t);
            // Copied out now because End removes the handle, after which the message may no longer
            // be read.
            const CURLcode code = m->data.result;
            auto found = running_.find(t->id);
            End(found, ErrorOf(*t, code), curl_easy_strerror(code));
        }
    }

    // Returns on socket activity, a wake-up or after at most a second. A wake-up sent before the
    // poll begins still ends it at once, so a command queued during the pass is not left waiting.
    void Wait() { curl_multi_poll(multi_, nullptr, 0, 1000, nullptr); }

    /// One hand-over per pass: the main thread takes each batch in one go.
    void HandOver() {
        if (finished_.empty()) return;
        w_.done_(std::move(finished_));
        // A moved-from vector has no guaranteed content; clearing makes it surely empty for the
        // next pass.
        finished_.clear();
    }

private:
    void End(std::map<std::uint64_t, std::unique_ptr<Transfer>>::iterator at, HttpError error, const char* text) {
        // Ownership is taken before the erase, which would otherwise destroy the Transfer that
        // Finish still needs.
        std::unique_ptr<Transfer> t = std::move(at->second);
        running_.erase(at);
        curl_multi_remove_handle(multi_, t->easy);
        HttpResponse response = Finish(*t, error, text);
        finished_.push_back({t->id, std::move(response)});
    }

    HttpWorker& w_;
    CURLM* multi_;
    std::map<std::uint64_t, std::unique_ptr<Transfer>> running_;
    std::vector<HttpWorker::Finished> finished_;
};

HttpWorker::HttpWorker(Done done, Progressed progressed) : done_(std::move(done)), progressed_(std::move(progressed)) {
    InitialiseCurlOnce();
    CURLM* multi = curl_multi_init();
    // More would only queue at the server; the rest wait inside curl, still in flight for callers.
    curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, 16L);
    multi_ = multi;
    // Started last, since Run uses the callbacks, the queue and `multi_` immediately.
    thread_ = std::thread([this] { Run(); });
}

HttpWorker::~HttpWorker() {
    {
        std::lock_guard lock(mutex_);
        quitting_ = true;
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    // Run's Loop takes its handles out of the multi handle as the thread ends, so the cleanup must
    // wait for the join.
    thread_.join();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpWorker::Add(std::uint64_t id, HttpRequest request, std::shared_ptr<HttpProgress> progress) {
    Push({id, std::move(request), std::move(progress)});
}

// `reason` must not be None, because Apply would read such a command as an add with an empty
// request.
void HttpWorker::Stop(std::uint64_t id, HttpError reason) { Push({id, {}, nullptr, reason}); }

void HttpWorker::Push(Command command) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        // A queue that already holds commands has a wake-up on its way: the worker takes the
        // whole queue at once.
        wake = commands_.empty();
        commands_.push_back(std::move(command));
    }
    if (wake) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpWorker::Run() {
    Loop loop(*this);
    std::vector<Command> batch;
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            // Tested at the start of a pass, when the previous one has handed over all it
            // finished. Commands still queued are dropped.
            if (quitting_) return;
            // The lock covers just the swap, so callers never wait for curl. `batch` must be empty
            // here, as it becomes the new queue.
            batch.swap(commands_);
        }
        for (Command& c : batch) loop.Apply(c);
        batch.clear();
        loop.Perform();
        loop.HandOver();
        loop.Wait();
    }
}

}  // namespace platform
