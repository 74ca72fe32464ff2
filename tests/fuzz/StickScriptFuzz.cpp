// A stick script as `--stick FILE` reads it: the input is the file. A script that is read holds
// only steps the runner can play, and its stick is always within the axes' range.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/StickScript.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {

using outpost::fuzz::Fail;

outpost::fuzz::FuzzFolder& Folder() {
    static outpost::fuzz::FuzzFolder folder("stick-script");
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto file = Folder().path() / "script.stick";
    outpost::fuzz::FuzzFolder::Write(file, text);
    std::string error;
    const auto script = outpost::StickScript::Read(file, error);
    if (!script) {
        if (error.empty()) Fail("a script was refused without a reason");
        return 0;
    }
    if (script->steps().empty()) Fail("a script without steps was read");
    double total = 0;
    for (const auto& step : script->steps()) {
        if (!(step.seconds > 0) || !std::isfinite(step.seconds)) Fail("a step lasts " + std::to_string(step.seconds) + " s");
        if (std::abs(step.horizontal) > 1 || std::abs(step.vertical) > 1) Fail("a step leaves the axes' range");
        total += step.seconds;
    }
    // Halfway through and past the end: the stick is one of the steps, then at rest.
    const auto middle = script->At(total / 2);
    if (std::abs(middle.horizontal) > 1 || std::abs(middle.vertical) > 1) Fail("the stick left the axes' range");
    if (std::isfinite(total) && !(script->At(total * 2 + 1) == outpost::StickScript::Step{})) Fail("the stick is held past the end");
    return 0;
}
