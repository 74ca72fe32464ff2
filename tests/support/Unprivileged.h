#pragma once

#include <functional>
#include <string>

namespace outpost::testing {

/// Runs `body` in a forked child and returns the text it returned; a child that dies (a test may
/// kill it on purpose) or exits on its own before returning adds " [the child process failed]".
std::string RunInChild(const std::function<std::string()>& body);

/// Runs `body` in a forked child that has no right to write other users' files (it becomes
/// "nobody" when the tests run as root, who may write anything) and returns the text `body`
/// returned. A child that fails to drop root or dies says so in the text. Files the child must
/// reach need permissions for others.
std::string RunUnprivileged(const std::function<std::string()>& body);

}  // namespace outpost::testing
