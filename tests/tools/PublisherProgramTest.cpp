/*
 * Tests the publisher executable from outside, as a process with arguments, output and an exit
 * code. The first test starts it on a free port, learns the address from its first output line,
 * fetches a document over HTTP and ends it with SIGTERM. Reading that line has to come first,
 * since it carries the port and tells that the program is listening. The second test runs bad
 * command lines to their end.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/http/HttpClient.h"
#include "tests/support/ProcessRun.h"
#include "tests/support/TestWorld.h"

namespace {

/// outpost-publisher running in a child process, stopped with SIGTERM.
class PublisherProcess {
public:
    explicit PublisherProcess(const std::string& dataDir) {
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            // The program's standard output becomes the pipe, so both original descriptors can be
            // closed.
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            // Port 0 asks for any free port, so parallel runs do not compete for one.
            execl(OUTPOST_PUBLISHER_EXECUTABLE, "outpost-publisher", "--port", "0", "--data", dataDir.c_str(), nullptr);
            // Reached only when `execl` fails; 127 is the shell's code for a command that was not
            // found.
            _exit(127);
        }
        // With this end closed, a program that dies before printing gives `FirstLine` an end of
        // file instead of blocking it.
        close(out[1]);
        stdout_ = fdopen(out[0], "r");
    }
    ~PublisherProcess() {
        // Covers a test that leaves before `Terminate`. Once the child has been reaped its pid may
        // belong to another process, so `waited_` keeps this from signalling it.
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (stdout_) fclose(stdout_);
    }
    PublisherProcess(const PublisherProcess&) = delete;
    PublisherProcess& operator=(const PublisherProcess&) = delete;

    // Blocks until a line, the end of output or 255 characters. The newline is kept, and an empty
    // string means that nothing was printed.
    std::string FirstLine() {
        char line[256] = {};
        return fgets(line, sizeof line, stdout_) ? std::string(line) : std::string();
    }
    int Terminate() {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        waited_ = true;
        // Death by the signal gives -1, so an expected 0 also shows that the program handled
        // SIGTERM and exited by itself.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    FILE* stdout_ = nullptr;
    bool waited_ = false;
};

TEST(PublisherProgram, ServesTheShippedDataUntilTerminated) {
    PublisherProcess program(OUTPOST_SOURCE_DIR "/assets/publisher");
    const std::string line = program.FirstLine();
    const std::string prefix = "outpost-publisher: listening on http://127.0.0.1:";
    ASSERT_TRUE(line.starts_with(prefix)) << line;
    std::string base = line.substr(line.find("http://"));
    base.pop_back();  // the line's end

    outpost::testing::TestWorld world;
    platform::HttpClient client(world.engine());
    platform::HttpRequest request;
    request.url = base + "/remote-config";
    auto sent = client.Send(request);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!sent.response.IsCompleted() && std::chrono::steady_clock::now() < giveUp) {
        world.engine().Tick(0.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(sent.response.IsCompleted());
    EXPECT_EQ(sent.response.Result().status, 200);
    EXPECT_NE(sent.response.Result().body.find("\"PloverInterstitialInterval\""), std::string::npos);
    EXPECT_EQ(program.Terminate(), 0);
}

TEST(PublisherProgram, RefusesAMissingDataFolder) {
    // In turn: no data folder given, a folder that does not exist, and a port above the largest
    // possible, 65535.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--port", "0"},
                                                 {"--data", "/nonexistent/publisher"},
                                                 {"--data", OUTPOST_SOURCE_DIR "/assets/publisher", "--port", "70000"}}) {
        auto run = outpost::testing::RunProcess(OUTPOST_PUBLISHER_EXECUTABLE, args);
        EXPECT_NE(run.exitCode, 0) << run.err;
        EXPECT_FALSE(run.err.empty());
    }
}

}  // namespace
