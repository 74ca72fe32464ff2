#pragma once

#include <optional>
#include <string>
#include <vector>

namespace outpost::testing {

struct ProcessResult {
    int exitCode = -1;  ///< -1 when the program did not exit on its own (killed by a signal)
    std::string out;
    std::string err;
};

/// Runs `program` with `args` to the end and returns its exit code and what it printed. With
/// `environment` ("NAME=value" entries) the program sees only those variables.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::optional<std::vector<std::string>>& environment = std::nullopt);

}  // namespace outpost::testing
