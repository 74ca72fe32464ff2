/*
 * Serves documents from a folder over HTTP on the loopback address, logs the requests and breaks
 * chosen routes on demand. The public class forwards to a nested server, which owns the httplib
 * server, its listening thread and the shared state. A request is logged before routing; a known
 * route then applies its fault, if it has one, and otherwise runs its handler. Handlers run on
 * pool threads while tests call in from their own, so one mutex guards the faults, the log and the
 * stop flag.
 */
#include "tools/publisher-emulator/PublisherEmulator.h"

#include <dirent.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace publisher {
namespace {

constexpr const char* kLoopback = "127.0.0.1";

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::error_code error;
    // With an error code this overload returns false instead of throwing, so a missing file and a
    // folder both end as `nullopt`.
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Copying the buffer does not change the state of `in`, so this catches a failed open. An
    // empty file sets the fail bit on `text` alone and still yields an empty string.
    if (!in && !in.eof()) return std::nullopt;
    return text.str();
}

/// The connection of `request` is one of this process's sockets; httplib does not hand it to
/// handlers, so it is found by its peer's port. Shutting it down ends the exchange unanswered.
void CloseConnectionOf(const httplib::Request& request) {
    DIR* fds = opendir("/proc/self/fd");
    if (!fds) return;
    while (dirent* entry = readdir(fds)) {
        const int fd = std::atoi(entry->d_name);
        // Skips the standard streams and also "." and "..", which `atoi` turns into 0.
        if (fd <= 2) continue;
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        // Fails for files, pipes and the listening socket, none of which has a peer.
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sin_family != AF_INET) continue;
        sockaddr_in local{};
        length = sizeof local;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0) continue;
        // Both ports must match, because a client in the same process has its end in this table
        // too. With the client on 50000 and the server on 8080, the wanted socket has peer 50000
        // and local 8080; the client's has them swapped.
        if (ntohs(peer.sin_port) != request.remote_port || ntohs(local.sin_port) != request.local_port) continue;
        // Lingering for 0 seconds makes the later close reset the connection. The descriptor is
        // only shut down here, since httplib still owns it and closes it.
        linger hard{1, 0};
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        shutdown(fd, SHUT_RDWR);
    }
    closedir(fds);
}

void Truncate(httplib::Response& response) {
    // The provider runs after this function has returned, so it shares ownership of the text.
    auto body = std::make_shared<std::string>(std::move(response.body));
    const std::string type = response.get_header_value("Content-Type");
    response.body.clear();
    // The full size is announced but half is sent: for the 9 bytes of {"k":"v"} the client is
    // promised 9 and gets 4.
    response.set_content_provider(body->size(), type, [body](std::size_t, std::size_t, httplib::DataSink& sink) {
        sink.write(body->data(), body->size() / 2);
        return false;  // httplib drops the connection with the rest unsent
    });
}

}  // namespace

class PublisherEmulator::Server {
public:
    Server(std::filesystem::path dataDir, int port) : dataDir_(std::move(dataDir)) {
        // A peer that hangs up mid-answer must not end the process hosting the emulator.
        std::signal(SIGPIPE, SIG_IGN);
        // A delayed answer holds its thread for the whole delay; 32 threads leave room for other
        // routes meanwhile.
        http_.new_task_queue = [] { return new httplib::ThreadPool(32); };
        // An idle kept-alive connection also holds a thread, so it is let go after one second.
        http_.set_keep_alive_timeout(1);
        // httplib's default also shares the port with any other listener (SO_REUSEPORT): a
        // second emulator on a taken port must fail instead of splitting its requests.
        http_.set_socket_options([](socket_t sock) {
            int yes = 1;
            setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        });
        // Runs before routing, so requests for unknown routes are logged too; `Unhandled` lets
        // routing go on.
        http_.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
            Log(request);
            return httplib::Server::HandlerResponse::Unhandled;
        });
        Route(kRemoteConfigRoute, [this](const httplib::Request&, httplib::Response& response) {
            ServeFile(kRemoteConfigFile, "application/json", response);
        });
        // Binding happens here and not on the thread, so the port is known, and a failure can
        // throw, before any thread exists.
        port_ = port == 0 ? http_.bind_to_any_port(kLoopback) : (http_.bind_to_port(kLoopback, port) ? port : -1);
        if (port_ <= 0)
            throw std::runtime_error("cannot listen on " + std::string(kLoopback) + ":" + std::to_string(port));
        thread_ = std::thread([this] { http_.listen_after_bind(); });
        // stop() does nothing before the loop runs, and the destructor would then wait for ever.
        while (!http_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~Server() {
        {
            // The flag changes under the mutex so that a handler between checking it and falling
            // asleep cannot miss the wake-up.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        // Waiting handlers are released before the join: the listening thread ends only after the
        // pool's handlers have returned, so it would otherwise last as long as their delays.
        stopped_.notify_all();
        http_.stop();
        thread_.join();
    }

    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    int port() const { return port_; }

    // Replaces any earlier fault of the route rather than merging with it.
    void InjectFault(const std::string& route, RouteFault fault) {
        std::lock_guard lock(mutex_);
        faults_[route] = fault;
    }
    void ClearFaults() {
        std::lock_guard lock(mutex_);
        faults_.clear();
    }
    std::vector<LoggedRequest> requestLog() const {
        std::lock_guard lock(mutex_);
        return log_;
    }

private:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    void Route(const std::string& path, Handler handler) {
        http_.Get(path, [this, path, handler](const httplib::Request& request, httplib::Response& response) {
            Answer(path, request, response, handler);
        });
    }

    void Answer(const std::string& path, const httplib::Request& request, httplib::Response& response,
                const Handler& handler) {
        // Works on a copy, so the mutex is free during the delay and clearing the faults does not
        // change a request already under way. The delay comes first and so combines with the other
        // faults; closing wins over a status, and a status over truncation.
        const RouteFault fault = FaultOf(path);
        if (fault.delaySeconds > 0 && !Wait(fault.delaySeconds)) {
            CloseConnectionOf(request);  // shutting down: nobody waits for the answer
            return;
        }
        if (fault.closeConnection) return CloseConnectionOf(request);
        if (fault.status != 0) {
            response.status = fault.status;
            response.set_content(R"({"error":"injected fault"})", "application/json");
            return;
        }
        handler(request, response);
        // Applied after the handler, so a 404 body is cut as well.
        if (fault.truncateBody) Truncate(response);
    }

    void ServeFile(const std::string& name, const char* type, httplib::Response& response) const {
        if (auto text = ReadFile(dataDir_ / name)) {
            response.set_content(*text, type);
        } else {
            response.status = 404;
            response.set_content(R"({"error":"no such document"})", "application/json");
        }
    }

    RouteFault FaultOf(const std::string& path) const {
        std::lock_guard lock(mutex_);
        auto found = faults_.find(path);
        return found == faults_.end() ? RouteFault{} : found->second;
    }

    /// False when the server began stopping first.
    bool Wait(double seconds) {
        std::unique_lock lock(mutex_);
        // `wait_for` returns the flag's value: true when stopping, hence the negation, and false
        // once the time is up. The mutex is released while waiting, so other requests go on.
        return !stopped_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_; });
    }

    void Log(const httplib::Request& request) {
        LoggedRequest entry{request.method, request.path, {}, {}, request.body};
        // "/remote-config?device=a" gives "device=a"; without a '?' the query stays empty.
        if (const auto q = request.target.find('?'); q != std::string::npos) entry.query = request.target.substr(q + 1);
        for (const auto& [name, value] : request.headers) entry.headers.emplace_back(name, value);
        // The entry is complete before the lock is taken, which keeps the locked part short.
        std::lock_guard lock(mutex_);
        log_.push_back(std::move(entry));
    }

    std::filesystem::path dataDir_;
    httplib::Server http_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::map<std::string, RouteFault> faults_;
    std::vector<LoggedRequest> log_;
    std::thread thread_;
};

PublisherEmulator::PublisherEmulator(std::filesystem::path dataDir, int port)
    : server_(std::make_unique<Server>(std::move(dataDir), port)) {}

// Defined here because deleting the server needs its complete type.
PublisherEmulator::~PublisherEmulator() = default;

int PublisherEmulator::port() const { return server_->port(); }

std::string PublisherEmulator::baseUrl() const { return std::string("http://") + kLoopback + ":" + std::to_string(port()); }

void PublisherEmulator::InjectFault(const std::string& route, RouteFault fault) { server_->InjectFault(route, fault); }

void PublisherEmulator::ClearFaults() { server_->ClearFaults(); }

std::vector<LoggedRequest> PublisherEmulator::requestLog() const { return server_->requestLog(); }

int PublisherEmulator::RequestsTo(const std::string& path) const {
    int n = 0;
    // Compares whole paths without the query, on a copy of the log, so requests arriving meanwhile
    // are not counted.
    for (const auto& r : requestLog()) n += r.path == path ? 1 : 0;
    return n;
}

}  // namespace publisher
