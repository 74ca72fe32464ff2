/*
 * Serves scripted replies on the loopback address so that client tests can meet exact bytes and
 * broken endings. One thread accepts connections, and each connection gets its own thread, which
 * reads one request, records it, asks the handler for a reply, sends it and ends the socket. One
 * mutex guards the recorded requests, the list of threads and the stop flag. The destructor wakes
 * and joins all threads, so whatever the handler refers to must outlive the server.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace outpost::testing {

/// A loopback socket server that answers each connection with bytes of the test's choosing and
/// then ends it the way the test asks: closed, reset, or held open until the server stops.
class LoopbackServer {
public:
    enum class Then { Close, Reset, Hold };
    struct Reply {
        std::string bytes;
        Then then = Then::Close;
    };
    /// Gets the request head and body as received.
    using Handler = std::function<Reply(const std::string& request)>;

    // The port is left at zero, so the system picks a free one and getsockname reads it back. The
    // socket listens before the constructor returns, so a client may connect at once.
    explicit LoopbackServer(Handler handler) : handler_(std::move(handler)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 64);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { Accept(); });
    }
    ~LoopbackServer() {
        {
            // Set under the lock so that a held connection cannot check the flag, miss the change
            // and then sleep through the notification.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        stopped_.notify_all();
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        // Joined before the connections, because this thread adds to that list; afterwards it can
        // be walked without the lock.
        acceptor_.join();
        for (auto& t : connections_) t.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string Url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::vector<std::string> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

    /// A complete answer with a length.
    static std::string Answer(int status, const std::string& body, const std::string& extraHeaders = "") {
        return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
    }

private:
    void Accept() {
        for (;;) {
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) return;
            std::lock_guard lock(mutex_);
            // A connection accepted while the server is stopping is closed unserved, so no thread
            // is added after the destructor starts joining.
            if (stopping_) {
                ::close(fd);
                return;
            }
            connections_.emplace_back([this, fd] { Serve(fd); });
        }
    }

    void Serve(int fd) {
        const std::string request = ReadRequest(fd);
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
        }
        // Called without the lock and on the connection's thread, so handlers may run at the same
        // time and must guard what they change.
        const Reply reply = handler_(request);
        for (std::size_t sent = 0; sent < reply.bytes.size();) {
            // One send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a peer
            // that has gone into an error instead of a signal that would end the test process.
            const ssize_t n = ::send(fd, reply.bytes.data() + sent, reply.bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        if (reply.then == Then::Hold) {
            std::unique_lock lock(mutex_);
            stopped_.wait(lock, [this] { return stopping_; });
        } else if (reply.then == Then::Reset) {
            linger hard{1, 0};  // closing now sends a reset instead of an orderly end
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        }
        ::close(fd);
    }

    static std::string ReadRequest(int fd) {
        std::string in;
        char buffer[4096];
        // The largest value means that the head is not complete yet. Once the blank line is found
        // this becomes the full size: a head ending at 100 with a body of 7 gives 100 + 4 + 7 =
        // 111. If the peer closes early, what has arrived is returned.
        std::size_t want = std::string::npos;
        while (in.size() < want) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            in.append(buffer, static_cast<std::size_t>(n));
            if (const auto end = in.find("\r\n\r\n"); end != std::string::npos && want == std::string::npos) {
                std::size_t length = 0;
                // The match must lie before the end of the head, so that the same words in a body
                // are not taken for the header. Without one the body counts as empty.
                if (const auto at = in.find("Content-Length: "); at != std::string::npos && at < end)
                    length = std::stoul(in.substr(at + 16));
                want = end + 4 + length;
            }
        }
        return in;
    }

    Handler handler_;
    int listener_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::vector<std::string> requests_;
    std::thread acceptor_;
    std::vector<std::thread> connections_;
};

}  // namespace outpost::testing
