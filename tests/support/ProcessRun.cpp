/*
 * Runs a program in a forked child with its output and error streams sent to two temporary files,
 * waits for it to end, then reads the files back. The files are removed when the capture objects
 * go out of scope, after the result has been built.
 */
#include "tests/support/ProcessRun.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace outpost::testing {
namespace {

// Files rather than pipes: a program that fills one stream while we read the other cannot block.
struct CaptureFile {
    std::string path;
    int fd = -1;
    CaptureFile() {
        path = (std::filesystem::temp_directory_path() / "outpost-capture-XXXXXX").string();
        // mkstemp replaces the X characters in place, so `path` then holds the real file name.
        fd = mkstemp(path.data());
    }
    ~CaptureFile() {
        if (fd >= 0) close(fd);
        unlink(path.c_str());
    }
    std::string Read() const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

// The pointers refer into `texts`, which must stay alive and unchanged while they are used; exec
// needs the closing null to find the end.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::optional<std::vector<std::string>>& environment) {
    CaptureFile out;
    CaptureFile err;
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> envp = environment.value_or(std::vector<std::string>{});
    const pid_t child = fork();
    if (child < 0) return {};
    if (child == 0) {
        dup2(out.fd, STDOUT_FILENO);
        dup2(err.fd, STDERR_FILENO);
        auto argPointers = Pointers(argv);
        if (environment) {
            auto envPointers = Pointers(envp);
            execve(program.c_str(), argPointers.data(), envPointers.data());
        } else {
            execv(program.c_str(), argPointers.data());
        }
        // Reached only when exec failed. The message lands in the captured error text, and _exit
        // skips the destructors that would unlink the parent's files.
        std::perror("exec");
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out.Read(), err.Read()};
}

}  // namespace outpost::testing
