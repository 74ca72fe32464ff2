// The `outpost` command line: the input's NUL-separated parts are the arguments after the
// program name. A line is refused with the usage code or read into options the runner can use.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/ExitCode.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {

using outpost::fuzz::Fail;

// 365 days in seconds, 31,536,000: the longest run length an accepted line may carry.
constexpr double kYear = 365.0 * 24 * 60 * 60;

// Yields at least two arguments, since the text after the last NUL is added even when empty: no
// input gives "outpost" and "", and "a\0" gives "outpost", "a" and "".
std::vector<std::string> Arguments(std::string_view input) {
    std::vector<std::string> args{"outpost"};
    while (true) {
        const std::size_t cut = input.find('\0');
        args.emplace_back(input.substr(0, cut));
        if (cut == std::string_view::npos) return args;
        input.remove_prefix(cut + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> args = Arguments(std::string_view(reinterpret_cast<const char*>(data), size));
    // The pointers borrow from args, which must stay unchanged while argv is in use. The closing
    // null mirrors main's argv and is left out of the count passed to Parse.
    std::vector<const char*> argv;
    for (const auto& arg : args) argv.push_back(arg.c_str());
    argv.push_back(nullptr);

    std::ostringstream out;
    std::ostringstream err;
    const auto line = outpost::CommandLine::Parse(static_cast<int>(args.size()), argv.data(), out, err);
    if (line.exitCode) {
        if (*line.exitCode == outpost::kExitUsage && err.str().empty()) Fail("a refused line says nothing");
        if (*line.exitCode != outpost::kExitUsage && *line.exitCode != outpost::kExitOk)
            Fail("a line ends with exit code " + std::to_string(*line.exitCode));
        return 0;
    }
    const double seconds = line.options.seconds;
    // NaN compares false with both bounds, so only the isfinite test catches it.
    if (!std::isfinite(seconds) || seconds < 0 || seconds > kYear)
        Fail("accepted --seconds " + std::to_string(seconds));
    return 0;
}
