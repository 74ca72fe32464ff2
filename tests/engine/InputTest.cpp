/*
 * Checks that key and axis changes made between frames reach a component in the next frame, and
 * that Update and LateUpdate see the same. A probe component reads the input in both hooks and
 * appends what it saw, one entry per frame. The tests change input, step the world and compare the
 * entries, so the order of setting and stepping decides which frame sees a change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Input;
using engine::KeyCode;
using outpost::testing::TestWorld;

/// What a component sees of Space and the stick in each Update and LateUpdate.
class InputProbe : public engine::Component {
public:
    std::vector<std::string> seen;
    std::vector<float> horizontal, vertical;

    void Update() override {
        seen.push_back(Keys());
        horizontal.push_back(Input::GetAxis("Horizontal"));
        vertical.push_back(Input::GetAxis("Vertical"));
    }
    // Extends the entry that Update pushed in the same frame, so Update must have run first.
    void LateUpdate() override { seen.back() += "|" + Keys(); }

private:
    static std::string Keys() {
        std::string s;
        if (Input::GetKeyDown(KeyCode::Space)) s += "down ";
        if (Input::GetKey(KeyCode::Space)) s += "held ";
        if (Input::GetKeyUp(KeyCode::Space)) s += "up ";
        return s;
    }
};

struct InputScript : ::testing::Test {
    TestWorld world;
    // Declared after world, so the world exists before the object is created.
    InputProbe& probe = engine::GameObject::Create("Probe").AddComponent<InputProbe>();
};

TEST_F(InputScript, SpaceIsDownHeldAndUpEachForExactlyTheFrameItHappens) {
    // frame: 1 idle, 2 press, 3-4 hold, 5 release, 6 idle
    world.StepFrame();
    Input::SetKey(KeyCode::Space, true);
    world.StepFrames(3);
    Input::SetKey(KeyCode::Space, false);
    world.StepFrames(2);
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"|", "down held |down held ", "held |held ", "held |held ",
                                                     "up |up ", "|"}));
}

// A touch rig can lift and touch again (or tap) between two frames; the frame sees both changes.
TEST_F(InputScript, ChangesBetweenTwoFramesAreAllSeenInTheNextFrame) {
    struct Case {
        const char* name;
        bool heldBefore;
        std::vector<bool> changes;
        std::string seen;
    };
    const Case cases[] = {
        {"a tap", false, {true, false}, "down up |down up "},
        {"lifting and touching again", true, {false, true}, "down held up |down held up "},
        {"touching what is already held", true, {true}, "held |held "},
        {"lifting what is not held", false, {false}, "|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Input::SetKey(KeyCode::Space, c.heldBefore);
        // The first frame reports the press or release just made and the second only the settled
        // state, so no edge leaks into the changes under test.
        world.StepFrames(2);
        for (bool held : c.changes) Input::SetKey(KeyCode::Space, held);
        world.StepFrame();
        EXPECT_EQ(probe.seen.back(), c.seen);
        world.StepFrame();
        // One frame later the edges are gone and the last change alone decides: a tap ends lifted
        // and reads "|".
        EXPECT_EQ(probe.seen.back(), c.changes.back() ? "held |held " : "|");
    }
}

TEST_F(InputScript, AxesHoldTheirValueUntilSetAndStayWithinMinusOneToOne) {
    struct Step {
        float horizontal, vertical;
        float seenH, seenV;
    };
    // The second step sets 3 and -7 and must read back 1 and -1.
    const std::vector<Step> steps = {{0.5f, -0.25f, 0.5f, -0.25f}, {3, -7, 1, -1}, {-1, 1, -1, 1}, {0, 0, 0, 0}};
    world.StepFrame();
    EXPECT_EQ(probe.horizontal.back(), 0);  // never set
    for (const auto& s : steps) {
        Input::SetAxis("Horizontal", s.horizontal);
        Input::SetAxis("Vertical", s.vertical);
        // The second frame has no new SetAxis before it, so a value that lasted a single frame
        // would fail.
        world.StepFrames(2);
        EXPECT_EQ(probe.horizontal.back(), s.seenH);
        EXPECT_EQ(probe.vertical.back(), s.seenV);
    }
}

}  // namespace
