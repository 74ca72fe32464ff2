/*
 * Feeds hand-made SDL events to InputMapper and reads the result from the engine's input state.
 * Send passes one event to Handle and then calls Apply, so a check right after it sees that
 * event's effect on the two axes and the Space key. Keys and mouse drags both act as one stick,
 * unless the press lands on a UI button.
 */
#include <gtest/gtest.h>

#include "app/InputMapper.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace {

constexpr engine::Vector2 kScreen{800, 600};

SDL_Event Key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    return e;
}

SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    // Motion and button data share the storage of the SDL_Event union, so only the part that
    // matches the type is filled.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

struct InputMapperTest : ::testing::Test {
    outpost::testing::TestWorld world;
    outpost::InputMapper mapper;
    // Has to be declared after world: members are initialised in order, and this one refers to
    // state reached through the world's engine.
    engine::InputState& input = world.engine().input();

    void Send(const SDL_Event& e) {
        mapper.Handle(e, kScreen, 1);
        mapper.Apply(input);
    }
};

TEST_F(InputMapperTest, KeysDeflectTheStickAndHoldSpaceWhileTheyDo) {
    struct Case {
        SDL_Scancode key;
        float horizontal, vertical;
    };
    const Case cases[] = {{SDL_SCANCODE_LEFT, -1, 0}, {SDL_SCANCODE_D, 1, 0}, {SDL_SCANCODE_W, 0, 1}, {SDL_SCANCODE_DOWN, 0, -1}};
    for (const Case& c : cases) {
        Send(Key(c.key, true));
        EXPECT_EQ(input.GetAxis("Horizontal"), c.horizontal) << c.key;
        EXPECT_EQ(input.GetAxis("Vertical"), c.vertical) << c.key;
        EXPECT_TRUE(input.GetKey(engine::KeyCode::Space));
        Send(Key(c.key, false));
        EXPECT_EQ(input.GetAxis("Horizontal"), 0);
        EXPECT_FALSE(input.GetKey(engine::KeyCode::Space)) << "the stick is let go";
    }
    Send(Key(SDL_SCANCODE_LEFT, true));
    Send(Key(SDL_SCANCODE_RIGHT, true));
    EXPECT_EQ(input.GetAxis("Horizontal"), 0) << "opposite keys cancel out";
}

TEST_F(InputMapperTest, ADragOffTheUiIsTheStickAndAPressOnAButtonIsNot) {
    // A drag of 40 points right and 80 up (window points grow downward) from anywhere.
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 500));
    // From 100,500 to 140,420. 40 points give 0.5, so 80 points are a full deflection, and the
    // falling y gives a positive Vertical.
    Send(Mouse(SDL_MOUSEMOTION, 140, 420));
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 1);
    EXPECT_TRUE(input.GetKey(engine::KeyCode::Space));
    Send(Mouse(SDL_MOUSEBUTTONUP, 140, 420));
    EXPECT_EQ(input.GetAxis("Horizontal"), 0);

    // The canvas is made after the drag, so the first press found no UI to land on.
    auto& canvas = engine::GameObject::Create("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    auto& object = engine::GameObject::Create("Button", &canvas);
    object.AddComponent<engine::RectTransform>().sizeDelta = {200, 200};
    object.AddComponent<engine::Image>();
    int clicks = 0;
    object.AddComponent<engine::Button>().onClick.Add([&] { ++clicks; });
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 400, 300));
    // Taken as a stick, 50 points to the right would give 50 / 80 = 0.625, so the 0 below is no
    // rounding.
    Send(Mouse(SDL_MOUSEMOTION, 450, 250));
    EXPECT_EQ(input.GetAxis("Horizontal"), 0) << "the press went to the button";
    Send(Mouse(SDL_MOUSEBUTTONUP, 450, 250));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
