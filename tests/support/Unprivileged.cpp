/*
 * Runs a function in a forked child and carries its text back through a pipe, so that a crash or a
 * change of user stays out of the test process. The parent reads to the end of the pipe, then
 * reaps the child and marks the text if it failed. The unprivileged variant takes the same path,
 * with a step before the body that gives up root.
 */
#include "tests/support/Unprivileged.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace outpost::testing {
namespace {

constexpr uid_t kNobody = 65534;

void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    // `write` may take only part of the text, so the loop continues from where it stopped.
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    // A read interrupted by a signal is tried again; 0 means that every write end is closed.
    while ((n = read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

}  // namespace

std::string RunInChild(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    const pid_t child = fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        close(fds[0]);
        WriteAll(fds[1], body());
        // `_exit` skips the exit handlers and buffered output inherited from the parent, which
        // would otherwise run or appear twice.
        _exit(0);
    }
    // While the parent held this end open, `ReadAll` would never see the end of the pipe.
    close(fds[1]);
    // Reading comes before waiting: a text larger than the pipe's buffer blocks the child until
    // someone reads, so the reverse order could hang both.
    std::string text = ReadAll(fds[0]);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) text += " [the child process failed]";
    return text;
}

std::string RunUnprivileged(const std::function<std::string()>& body) {
    return RunInChild([&]() -> std::string {
        // The groups go first and the user last, because after `setuid` the process no longer has
        // the right to change its groups.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            const std::string reason = std::string("cannot drop root: ") + std::strerror(errno);
            return reason + " [the child process failed]";
        }
        return body();
    });
}

}  // namespace outpost::testing
