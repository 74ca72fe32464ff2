/*
 * Checks that the engine output passes each message once to the engine log of the matching type,
 * together with its context object. The fixture listens to engine::Debug and records what arrives
 * in written, which the parameterised test compares with an expected list. A severity without a
 * single matching log type must leave that list empty.
 */
#include "framework/logging/EngineOutput.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Debug.h"
#include "engine/Object.h"

using Talvik::FilteredLogger::EngineOutput;
using Talvik::FilteredLogger::Severity;

namespace {

struct Written {
    engine::LogType type;
    std::string message;
    // Compared by address, so two entries are equal only if they link to the same object.
    const engine::Object* context;
    bool operator==(const Written&) const = default;
};

/// Records every engine log line with its context; the stderr copy is muted.
class EngineOutputTest : public ::testing::Test {
protected:
    EngineOutputTest()
        : listening_(engine::Debug::Listen([this](engine::LogType type, std::string_view message,
                                                  const engine::Object* linked) {
              // The message arrives as a view, so it is copied to stay readable after the callback
              // returns.
              written.push_back({type, std::string(message), linked});
          })) {
        // The switch is global to the process; the destructor turns the console on again for the
        // tests that follow.
        engine::Debug::SetConsoleEnabled(false);
    }
    ~EngineOutputTest() override { engine::Debug::SetConsoleEnabled(true); }

    std::vector<Written> written;
    engine::Object context;
    EngineOutput output;

private:
    // Declared after written and so initialised after it: the listener pushes into that vector,
    // which must exist before a line can arrive.
    engine::Debug::Listening listening_;
};

struct SeverityCase {
    const char* name;
    Severity severity;
    std::optional<engine::LogType> type;  // none: nothing is written
};

void PrintTo(const SeverityCase& c, std::ostream* os) { *os << c.name; }

class EngineOutputSeverity : public EngineOutputTest, public ::testing::WithParamInterface<SeverityCase> {};

TEST_P(EngineOutputSeverity, WritesOnceToTheMatchingLogLinkedToTheContext) {
    const SeverityCase& c = GetParam();
    output.Log("[CP] linked", 3, c.severity, &context);
    output.Log("[CP] unlinked", 3, c.severity);
    // Stays empty when the case names no log type. Otherwise it holds both lines in call order,
    // the second with a null context.
    std::vector<Written> expected;
    if (c.type) expected = {{*c.type, "[CP] linked", &context}, {*c.type, "[CP] unlinked", nullptr}};
    EXPECT_EQ(written, expected);
}

// Warning | Error is a mask with two bits set. It must write nothing, rather than one line to each
// log.
INSTANTIATE_TEST_SUITE_P(
    Logger, EngineOutputSeverity,
    ::testing::Values(SeverityCase{"Info", Severity::Info, engine::LogType::Log},
                      SeverityCase{"Warning", Severity::Warning, engine::LogType::Warning},
                      SeverityCase{"Error", Severity::Error, engine::LogType::Error},
                      SeverityCase{"None", Severity::None, std::nullopt},
                      SeverityCase{"Combined", Severity::Warning | Severity::Error, std::nullopt}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
