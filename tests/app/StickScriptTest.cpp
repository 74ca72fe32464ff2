/*
 * Checks the stick script from text to input. Parse turns lines or semicolon-separated parts into
 * steps of seconds, horizontal and vertical; Read does the same for a file, after refusing what is
 * not a regular file or is too large. Apply then maps the time since the start to a step and sets
 * both axes and the Space key in the input state. A failed parse or read returns nothing and
 * explains itself in the error string.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/StickScript.h"
#include "engine/Input.h"
#include "tests/support/TempFolder.h"

namespace {

using outpost::StickScript;
using Step = StickScript::Step;
using Steps = std::vector<Step>;

TEST(StickScript, ReadsStepsOneALineOrSeparatedBySemicolonsWithComments) {
    struct Case {
        const char* text;
        Steps steps;
    };
    // Steps are compared for equality, not nearness. The last case mixes what must be skipped,
    // such as comments, blank lines, a tab, a carriage return and a closing semicolon, with a
    // number in exponent form: 1e-1 is 0.1.
    const Case cases[] = {
        {"2 0.6 0.4", {{2, 0.6f, 0.4f}}},
        {"2 1 0\n0.5 0 -1\n", {{2, 1, 0}, {0.5, 0, -1}}},
        {"2 1 0; 1 0 0;0.25 -1 1", {{2, 1, 0}, {1, 0, 0}, {0.25, -1, 1}}},
        {"# to the range\n\n  2\t0.6 0.4   # walk\r\n1e-1 0 0 ;", {{2, 0.6f, 0.4f}, {0.1, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto script = StickScript::Parse(c.text, error);
        ASSERT_TRUE(script) << error;
        EXPECT_EQ(script->steps(), c.steps);
    }
}

TEST(StickScript, RefusesABadStepSayingWhereAndWhy) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"", "no steps"},
        {"# only a comment\n;\n", "no steps"},
        {"2 1", "line 1, step 1: expected \"seconds horizontal vertical\", got 2 values"},
        {"2 1 0 0", "got 4 values"},
        {"2 1 0\n1 0 0; abc 0 0", "line 2, step 3: seconds must be a number above 0, not \"abc\""},
        {"0 1 0", "seconds must be a number above 0, not \"0\""},
        {"-1 1 0", "not \"-1\""},
        {"inf 1 0", "not \"inf\""},
        {"nan 1 0", "not \"nan\""},
        {"1 1.5 0", "horizontal must be a number from -1 to 1, not \"1.5\""},
        {"1 0 -2", "vertical must be a number from -1 to 1, not \"-2\""},
        {"1 0 nan", "vertical must be a number from -1 to 1, not \"nan\""},
        {"1 0x1 0", "horizontal must be a number from -1 to 1, not \"0x1\""},
        {"1 0,5 0", "horizontal must be a number from -1 to 1, not \"0,5\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(StickScript::Parse(c.text, error));
        EXPECT_THAT(error, ::testing::HasSubstr(c.error));
    }
}

TEST(StickScript, PlaysEachStepForItsSecondsThenRestsAndHoldsSpaceExactlyWhileDeflected) {
    const StickScript script(Steps{{1, 0.5f, 0}, {0.5, 0, 0}, {2, 0, -1}});
    struct Case {
        double elapsed;
        float horizontal, vertical;
    };
    // The steps end at 1, 1.5 and 3.5 s. A step includes its start but not its end, so at exactly
    // 1 s the second step applies, and from 3.5 s on the stick rests for good.
    const Case cases[] = {
        {0, 0.5f, 0}, {0.99, 0.5f, 0}, {1, 0, 0}, {1.49, 0, 0}, {1.5, 0, -1}, {3.49, 0, -1}, {3.5, 0, 0}, {100, 0, 0},
    };
    engine::InputState input;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        script.Apply(c.elapsed, input);
        EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), c.horizontal);
        EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), c.vertical);
        EXPECT_EQ(input.GetKey(engine::KeyCode::Space), c.horizontal != 0 || c.vertical != 0);
        // Closes the frame after the checks, so that the next Apply starts a new one.
        input.EndFrame();
    }
}

// Frame times add up 1/60 at a time; a step of 2 s is 120 frames, not 121.
TEST(StickScript, AStepLastsItsFramesDespiteRoundedFrameTimes) {
    const StickScript script(Steps{{2, 1, 0}});
    engine::InputState input;
    double time = 0;
    int deflected = 0, presses = 0, releases = 0;
    // Added up 120 times, 1/60 can come out just below 2, and a plain comparison would then keep
    // the step going for frame 120 as well. Frames 0 to 119 are the ones that count.
    for (int frame = 0; frame < 200; ++frame) {
        script.Apply(time, input);
        // The bools add up as 0 or 1. Apply runs on each frame, yet a held Space must count as one
        // press and one release; both are read before EndFrame closes the frame.
        deflected += input.GetKey(engine::KeyCode::Space);
        presses += input.GetKeyDown(engine::KeyCode::Space);
        releases += input.GetKeyUp(engine::KeyCode::Space);
        input.EndFrame();
        time += 1.0 / 60.0;
    }
    EXPECT_EQ(deflected, 120);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
}

TEST(StickScript, ReadsAFileAndNamesItInItsErrors) {
    outpost::testing::TempFolder dir("outpost-stick");
    std::ofstream(dir.path / "good") << "2 0.6 0.4\n1 0 0\n";
    std::ofstream(dir.path / "bad") << "2 0.6 0.4\n1 0\n";
    std::string error;
    const auto good = StickScript::Read(dir.path / "good", error);
    ASSERT_TRUE(good) << error;
    EXPECT_EQ(good->steps(), (Steps{{2, 0.6f, 0.4f}, {1, 0, 0}}));
    // The same error string is passed on from call to call, and the exact comparisons below show
    // that a new error replaces the old text.
    EXPECT_FALSE(StickScript::Read(dir.path / "bad", error));
    EXPECT_EQ(error, (dir.path / "bad").string() + ": line 2, step 2: expected \"seconds horizontal vertical\", got 2 values");
    EXPECT_FALSE(StickScript::Read(dir.path / "none", error));
    EXPECT_EQ(error, "cannot read '" + (dir.path / "none").string() + "'");
    EXPECT_FALSE(StickScript::Read(dir.path, error)) << "a folder is no script";
    EXPECT_EQ(error, "cannot read '" + dir.path.string() + "'");
}

TEST(StickScript, AFileIsReadUpToItsSizeLimitAndOnlyWhenItIsARegularFile) {
    // The expected message further down spells the limit out as 1048576, so a changed constant has
    // to stop the build here.
    static_assert(StickScript::kMaxFileBytes == 1u << 20);
    outpost::testing::TempFolder dir("outpost-stick");
    const std::string step = "1 0.5 0\n";
    struct Case {
        std::size_t bytes;
        bool refused;
    };
    // The limit itself is still accepted; one byte more is refused. The step takes 8 bytes, the #
    // and the last newline 2, so the padding for 1048576 bytes is 1048566 characters.
    for (const Case& c : {Case{StickScript::kMaxFileBytes, false}, Case{StickScript::kMaxFileBytes + 1, true}}) {
        const auto file = dir.path / ("size-" + std::to_string(c.bytes));
        // A step, then a comment that pads the file to its size.
        std::ofstream(file) << step << '#' << std::string(c.bytes - step.size() - 2, 'x') << '\n';
        ASSERT_EQ(std::filesystem::file_size(file), c.bytes);
        std::string error;
        const auto script = StickScript::Read(file, error);
        EXPECT_EQ(!script, c.refused) << c.bytes << ": " << error;
        if (c.refused) {
            EXPECT_EQ(error, "'" + file.string() + "' is larger than 1048576 bytes, more than a stick script may hold");
        }
    }
    // Opening a FIFO for reading waits for a writer that never comes.
    ASSERT_EQ(::mkfifo((dir.path / "pipe").c_str(), 0600), 0);
    std::string error;
    // A pipe that does not exist would give the same message, which is why its creation is
    // asserted first.
    EXPECT_FALSE(StickScript::Read(dir.path / "pipe", error));
    EXPECT_EQ(error, "cannot read '" + (dir.path / "pipe").string() + "'");
}

TEST(StickScript, SkipsAByteOrderMarkAtTheStartOnly) {
    std::string error;
    // The literal is split because a hex escape takes in as many hex digits as follow: "\xBF2"
    // would be read as one oversized character.
    const auto marked = StickScript::Parse("\xEF\xBB\xBF" "2 0.6 0.4\n", error);
    ASSERT_TRUE(marked) << error;
    EXPECT_EQ(marked->steps(), (Steps{{2, 0.6f, 0.4f}}));
    EXPECT_FALSE(StickScript::Parse("2 0.6 0.4\n\xEF\xBB\xBF" "1 0 0\n", error)) << "a mark inside the text is no mark";
    // rfind from position 0 can match just at the start, so this asks whether the error begins
    // with that text.
    EXPECT_EQ(error.rfind("line 2, step 2:", 0), 0u) << error;
}

}  // namespace
