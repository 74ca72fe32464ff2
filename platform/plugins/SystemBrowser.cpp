/*
 * Checks an address, then passes it to a replaceable launcher or, when none is set, to xdg-open.
 * Open runs the check before either route, so a replacement launcher sees only accepted addresses.
 * The launcher is shared by the whole process and guarded by a mutex.
 */
#include "platform/plugins/SystemBrowser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/Debug.h"

extern char** environ;

namespace platform {
namespace {

bool LaunchWithDesktopOpener(const std::string& url) {
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    // The address travels as one argv entry with no shell in between, so characters such as & or ;
    // keep no special meaning.
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    // Blocks until the opener exits; only a normal exit with status 0 counts as success.
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::mutex launcherMutex;
SystemBrowser::Launcher& launcher() {
    static SystemBrowser::Launcher current;
    return current;
}

// The prefix must be lower case, because only the characters of the text are lowered.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char wanted, char c) { return std::tolower(static_cast<unsigned char>(c)) == wanted; });
}

}  // namespace

bool SystemBrowser::IsWebAddress(std::string_view url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "https://")) rest = url.substr(8);
    else if (StartsWithNoCase(url, "http://")) rest = url.substr(7);
    else return false;
    const auto hostEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, hostEnd);
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
    if (authority.empty() || authority.front() == ':') return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

bool SystemBrowser::Open(const std::string& url) {
    if (!IsWebAddress(url)) {
        engine::Debug::LogWarning("Not opening \"" + url + "\": only http and https addresses open in the browser");
        return false;
    }
    // Copied under the lock but called outside it, so a slow launcher does not hold up SetLauncher
    // and one that calls SetLauncher does not deadlock.
    Launcher open;
    {
        std::lock_guard lock(launcherMutex);
        open = launcher();
    }
    return open ? open(url) : LaunchWithDesktopOpener(url);
}

void SystemBrowser::SetLauncher(Launcher replacement) {
    std::lock_guard lock(launcherMutex);
    launcher() = std::move(replacement);
}

}  // namespace platform
