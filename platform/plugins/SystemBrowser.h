#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

/// Opens web addresses in the desktop's browser. Only absolute http and https addresses are
/// passed on: a link from configuration must not start a program, open a local file or reach
/// the launcher as an option.
class SystemBrowser {
public:
    using Launcher = std::function<bool(const std::string& url)>;

    /// Whether `url` is an http or https address with a host and nothing a launcher could misread.
    static bool IsWebAddress(std::string_view url);
    /// Refuses (with a warning) anything else; true when the launcher took the address.
    static bool Open(const std::string& url);
    /// Replaces how addresses are launched (tests, headless runs); empty restores the desktop's
    /// opener, run without a shell.
    static void SetLauncher(Launcher launcher);
};

}  // namespace platform
