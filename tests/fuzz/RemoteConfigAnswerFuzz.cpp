// A remote-configuration answer as the plug-in receives it: the input is the body. An answer
// that is taken holds distinct keys, and written back as an object of texts it reads the same.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/plugins/RemoteConfigAnswer.h"
#include "tests/fuzz/FuzzFolder.h"

using outpost::fuzz::Fail;
using platform::RemoteConfigAnswer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto result = RemoteConfigAnswer::Parse(text);
    if (!result.entries) {
        if (result.error.empty()) Fail("an answer was refused without a reason");
        return 0;
    }
    std::set<std::string> keys;
    nlohmann::json written = nlohmann::json::object();
    for (const auto& [key, value] : *result.entries) {
        if (!keys.insert(key).second) Fail("the key \"" + key + "\" was taken twice");
        written[key] = value;
    }
    const auto again = RemoteConfigAnswer::Parse(written.dump());
    if (!again.entries) Fail("the answer written back is refused: " + again.error);
    if (std::set<std::pair<std::string, std::string>>(again.entries->begin(), again.entries->end()) !=
        std::set<std::pair<std::string, std::string>>(result.entries->begin(), result.entries->end()))
        Fail("the answer written back reads otherwise");
    return 0;
}
