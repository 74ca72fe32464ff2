/*
 * Tests the tweens that each write one kind of value, such as alpha, text, position, anchors or a
 * camera's pose. No frame is stepped: a world builds an object with its tween, SetValue makes the
 * tween take up its ends, and Sample or ChangeValue then puts the object at a chosen factor, so
 * the expected values follow from that factor and the fields alone. One test instead calls the
 * play methods of a disabled tween. The last two fill tweens from JSON and check the fields that
 * were read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/presentation/XTweenAlpha.h"
#include "game/presentation/XTweenBlink.h"
#include "game/presentation/XTweenColor.h"
#include "game/presentation/XTweenFOV.h"
#include "game/presentation/XTweenHeight.h"
#include "game/presentation/XTweenMaterialOffset.h"
#include "game/presentation/XTweenPosition.h"
#include "game/presentation/XTweenPositionTransform.h"
#include "game/presentation/XTweenRectPosition.h"
#include "game/presentation/XTweenRotation.h"
#include "game/presentation/XTweenScaleTransform.h"
#include "game/presentation/XTweenSize.h"
#include "game/presentation/XTweenText.h"
#include "game/presentation/XTweenTransformCamera.h"
#include "game/presentation/XTweenWidth.h"
#include "tests/support/ComponentDocument.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using outpost::testing::TestWorld;

// T has to be named at each call, because a lambda is not a std::function and gives the compiler
// nothing to deduce T from. With T fixed, the lambda may take the tween as auto&. The object comes
// back through the reference parameter, the tween as the result.
template <class T>
T& AddTween(TestWorld& world, GameObject*& object, const std::function<void(GameObject&, T&)>& setUp = {}) {
    T* tween = nullptr;
    world.Build([&] {
        object = &GameObject::Create("Tweened");
        tween = &object->AddComponent<T>();
        // Keeps enabling from resetting and starting the tween, so the state a test samples comes
        // from the test's own calls.
        tween->resetAndPlayOnEnable = false;
        if (setUp) setUp(*object, *tween);
    });
    // Has to follow Build, when setUp has added the components and filled the fields that the
    // tween works from. A test that changes such a field later calls SetValue again before it
    // samples.
    tween->SetValue();
    return *tween;
}

// With ends 0 and 1 the alpha equals the factor, so 0.25 is expected on the root's image, on the
// child's image and on the child's renderer alike.
TEST(XTweenAlpha, FadesEveryGraphicAndRendererBelowWithoutTouchingTheSharedMaterial) {
    TestWorld world;
    engine::Material shared;
    GameObject* root = nullptr;
    engine::Image* childImage = nullptr;
    engine::MeshRenderer* childRenderer = nullptr;
    auto& tween = AddTween<outpost::XTweenAlpha>(world, root, [&](GameObject& object, outpost::XTweenAlpha& t) {
        object.AddComponent<engine::Image>();
        childImage = &GameObject::Create("Icon", &object).AddComponent<engine::Image>();
        childRenderer = &GameObject::Create("Disc", &object).AddComponent<engine::MeshRenderer>();
        childRenderer->sharedMaterial = &shared;
        t.from = 0;
        t.to = 1;
    });
    tween.Sample(0.25f);
    EXPECT_FLOAT_EQ(root->GetComponent<engine::Image>()->color.a, 0.25f);
    EXPECT_FLOAT_EQ(childImage->color.a, 0.25f);
    EXPECT_FLOAT_EQ(childRenderer->drawnMaterial()->color().a, 0.25f);
    // Alpha on a material shows only if the material is drawn as transparent, so fading has to
    // switch that on too.
    EXPECT_TRUE(childRenderer->drawnMaterial()->transparent);
    // The shared material keeps its alpha of 1 while the drawn one reads 0.25, so the two are
    // different materials and other users of the shared one don't fade along.
    EXPECT_FLOAT_EQ(shared.color().a, 1);

    // Without children the second sample moves only the root to 0.5. The child still holds 0.25
    // from the first sample, which shows it was left alone rather than reset.
    tween.includeChildren = false;
    tween.SetValue();
    tween.Sample(0.5f);
    EXPECT_FLOAT_EQ(root->GetComponent<engine::Image>()->color.a, 0.5f);
    EXPECT_FLOAT_EQ(childImage->color.a, 0.25f);
}

TEST(XTweenAlpha, ReadsTheObjectsAlphaEvenBeforeItFirstRan) {
    // A mission switches its marker's tween on and plays it before the tween's first frame.
    TestWorld world;
    GameObject* marker = nullptr;
    outpost::XTweenAlpha* tween = nullptr;
    world.Build([&] {
        marker = &GameObject::Create("Marker");
        marker->AddComponent<engine::Image>().color.a = 0.3f;
        tween = &marker->AddComponent<outpost::XTweenAlpha>();
        // Disabled while still being built, so nothing but the calls below can have read the
        // image's alpha.
        tween->SetEnabled(false);
        tween->from = 1;
        tween->to = 0;
    });
    tween->ResetToBegin();
    // The start is the alpha the image has, 0.3, and not the tween's own from, which is 1.
    // PlayReverse likewise takes 0.3 as its end instead of to.
    EXPECT_FLOAT_EQ(tween->startValue, 0.3f);
    tween->PlayReverse();
    EXPECT_FLOAT_EQ(tween->endValue, 0.3f);
}

// Four strings give each a share of 0.25. Going up, the index moves only once the factor is past
// the end of the current share: 0.25 keeps index 0, 0.26 moves to 1, and 0.5 keeps 1. Going down
// there is slack: index 3 begins at 0.75, yet it holds at 0.6 and gives way only at 0.49. This
// keeps a factor that wavers around a boundary from flipping the text.
TEST(XTweenText, StepsOneStringPerFrameOnlyPastEachShareAndItsMargin) {
    TestWorld world;
    GameObject* object = nullptr;
    auto& tween = AddTween<outpost::XTweenText>(world, object, [](GameObject& o, outpost::XTweenText& t) {
        // The label still reads "start" at index 0, though the first string is "a": text is
        // written when the index moves, not when the tween is set up.
        o.AddComponent<engine::Text>().text = "start";
        t.values = {"a", "b", "c", "d"};
    });
    const auto* label = object->GetComponent<engine::Text>();
    struct Step {
        float factor;
        const char* shown;
        int index;
    };
    const std::vector<Step> steps = {
        {0.25f, "start", 0},  // not past 0 + 0.25
        {0.26f, "b", 1},      {0.5f, "b", 1},   {1.0f, "c", 2},  // a jump still moves one string
        {1.0f, "d", 3},       {0.6f, "d", 3},   {0.49f, "c", 2}, {0.0f, "b", 1},
    };
    // The order of the steps matters, since each result depends on the index the step before left
    // behind. That is why 1.0 appears twice with different strings, and why the drop to 0 only
    // gets from "c" to "b".
    for (const Step& s : steps) {
        tween.ChangeValue(s.factor);
        EXPECT_EQ(label->text, s.shown) << s.factor;
        EXPECT_EQ(tween.stringIndex, s.index) << s.factor;
    }
    // Unlike ChangeValue, these two go straight to an end: from index 1 to 3 in one call, then
    // back to 0.
    tween.SetEndValue();
    EXPECT_EQ(tween.stringIndex, 3);
    tween.SetStartValue();
    EXPECT_EQ(tween.stringIndex, 0);
}

TEST(XTweenPositionTransform, AnimatesOnlyTheChosenAxesInItsOwnSpace) {
    TestWorld world;
    GameObject* object = nullptr;
    GameObject* parent = nullptr;
    auto& tween = AddTween<outpost::XTweenPositionTransform>(world, object, [&](GameObject& o, auto& t) {
        parent = &GameObject::Create("Parent");
        // An offset parent tells the two spaces apart: a local x of 5 is 105 in the world, so
        // blending in the wrong space would fail the check.
        parent->transform().SetPosition({100, 0, 0});
        o.transform().SetParent(&parent->transform(), false);
        o.transform().SetLocalPosition({1, 2, 3});
        t.isLocal = true;
        t.checkY = false;
        t.from = {0, 50, 0};
        t.to = {10, 50, 20};
    });
    // Changed after SetValue on purpose. The result must keep 7: a y of 50 would mean the axis was
    // animated, and 2 would mean a stale copy from set-up was written back.
    object->transform().SetLocalPosition({1, 7, 3});  // the y axis is someone else's
    tween.Sample(0.5f);
    EXPECT_EQ(object->transform().localPosition(), (Vector3{5, 7, 10}));
}

// The ends are offsets added to the position held when SetValue ran, (4, 1, 0). Factor 1 gives y =
// 1 + 2 = 3.
TEST(XTweenPositionTransform, RelativeToObjectOffsetsFromWhereItStood) {
    TestWorld world;
    GameObject* object = nullptr;
    auto& tween = AddTween<outpost::XTweenPositionTransform>(world, object, [](GameObject& o, auto& t) {
        o.transform().SetPosition({4, 1, 0});
        t.relativeToObject = true;
        t.from = {0, 0, 0};
        t.to = {0, 2, 0};
    });
    tween.Sample(1);
    EXPECT_EQ(object->transform().position(), (Vector3{4, 3, 0}));
    // Sampling back to 0 returns to y = 1, so the base stays fixed. If each sample took the
    // current position as its base, y would stay at 3.
    tween.Sample(0);
    EXPECT_EQ(object->transform().position(), (Vector3{4, 1, 0}));
}

// Each anchor corner is blended on its own: the minimum x goes from -1 to 0 and the maximum x from
// 0 to 1, which halfway gives -0.5 and 0.5. The element slides in from the left at constant width.
TEST(XTweenRectPosition, StretchesTheElementToTheBlendedAnchors) {
    TestWorld world;
    GameObject* object = nullptr;
    auto& tween = AddTween<outpost::XTweenRectPosition>(world, object, [](GameObject& o, auto& t) {
        auto& rect = o.AddComponent<engine::RectTransform>();
        rect.anchoredPosition = {30, 40};
        rect.sizeDelta = {100, 50};
        t.minFrom = {-1, 0};
        t.maxFrom = {0, 1};
        t.minTo = {0, 0};
        t.maxTo = {1, 1};
    });
    tween.Sample(0.5f);
    const auto* rect = object->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rect->anchorMin, (Vector2{-0.5f, 0}));
    EXPECT_EQ(rect->anchorMax, (Vector2{0.5f, 1}));
    // Position and size offset, set to non-zero values above, must both be cleared. Any remainder
    // would move or resize the element relative to its anchors.
    EXPECT_EQ(rect->anchoredPosition, Vector2{});
    EXPECT_EQ(rect->sizeDelta, Vector2{});
}

// One blink is 0.2 s on and 0.3 s off, so two blinks last 1 s of the 2 s duration. The renderer is
// on from 0 to 0.2 and from 0.5 to 0.7, and off in between and up to 1.0; the moments below fall
// inside those four spans, away from their edges.
TEST(XTweenBlink, BlinksItsCountThenStaysOnOrSwitchesTheObjectOff) {
    for (const bool deactivate : {false, true}) {
        TestWorld world;
        GameObject* object = nullptr;
        auto& tween = AddTween<outpost::XTweenBlink>(world, object, [&](GameObject& o, outpost::XTweenBlink& t) {
            o.AddComponent<engine::MeshRenderer>();
            t.duration = 2;
            t.onTime = 0.2f;
            t.offTime = 0.3f;
            t.count = 2;
            t.deactivateWhenDone = deactivate;
        });
        auto* renderer = object->GetComponent<engine::MeshRenderer>();
        struct Moment {
            float seconds;
            bool on;
        };
        for (const Moment m : {Moment{0.1f, true}, Moment{0.3f, false}, Moment{0.6f, true}, Moment{0.9f, false}}) {
            // Sample takes a factor of the duration, while the blink times are in seconds, hence
            // the division: 0.3 s is factor 0.15.
            tween.Sample(m.seconds / tween.duration);
            EXPECT_EQ(renderer->enabled(), m.on) << m.seconds;
        }
        tween.Sample(1.2f / tween.duration);  // two blinks are over
        // The renderer ends switched on in both runs, even when the object itself is switched off.
        EXPECT_TRUE(renderer->enabled());
        EXPECT_EQ(object->activeSelf(), !deactivate);
    }
}

// Table of tweens that differ only in the component they need and the value they write. Each entry
// builds its object, and the shared loop does the sampling, so a new kind needs just a build and a
// check.
TEST(XTweenValueKinds, EachWritesItsValueHalfwayBetweenFromAndTo) {
    TestWorld world;
    engine::Material shared;
    struct Case {
        const char* name;
        std::function<void(GameObject&)> build;
        std::function<void(GameObject&)> check;
    };
    const std::vector<Case> cases = {
        {"colour of a graphic",
         [](GameObject& o) {
             o.AddComponent<engine::Image>();
             auto& t = o.AddComponent<outpost::XTweenColor>();
             t.from = {0, 0, 0, 1};
             t.to = {1, 0.5f, 0, 0};
         },
         [](GameObject& o) { EXPECT_EQ(o.GetComponent<engine::Image>()->color, (engine::Color{0.5f, 0.25f, 0, 0.5f})); }},
        {"field of view",
         [](GameObject& o) {
             o.AddComponent<engine::Camera>();
             auto& t = o.AddComponent<outpost::XTweenFOV>();
             t.from = 40;
             t.to = 80;
         },
         [](GameObject& o) { EXPECT_FLOAT_EQ(o.GetComponent<engine::Camera>()->fieldOfView, 60); }},
        {"width",
         [](GameObject& o) {
             o.AddComponent<engine::RectTransform>().sizeDelta = {7, 9};
             auto& t = o.AddComponent<outpost::XTweenWidth>();
             // Only to is set, so the expected 50 also relies on from being 0 by default. The
             // height of 9 must survive, as the tween owns one axis only.
             t.to = 100;
         },
         [](GameObject& o) { EXPECT_EQ(o.GetComponent<engine::RectTransform>()->sizeDelta, (Vector2{50, 9})); }},
        {"height",
         [](GameObject& o) {
             o.AddComponent<engine::RectTransform>().sizeDelta = {7, 9};
             auto& t = o.AddComponent<outpost::XTweenHeight>();
             t.to = 100;
         },
         [](GameObject& o) { EXPECT_EQ(o.GetComponent<engine::RectTransform>()->sizeDelta, (Vector2{7, 50})); }},
        {"size",
         [](GameObject& o) {
             o.AddComponent<engine::RectTransform>();
             auto& t = o.AddComponent<outpost::XTweenSize>();
             t.to = {10, 20};
         },
         [](GameObject& o) { EXPECT_EQ(o.GetComponent<engine::RectTransform>()->sizeDelta, (Vector2{5, 10})); }},
        {"anchored position of a UI element",
         [](GameObject& o) {
             o.AddComponent<engine::RectTransform>();
             auto& t = o.AddComponent<outpost::XTweenPosition>();
             // On a RectTransform the tween writes the anchored position, which has two axes. The
             // z of 99 is dropped, and the local position must stay at zero.
             t.to = {10, 20, 99};
         },
         [](GameObject& o) {
             EXPECT_EQ(o.GetComponent<engine::RectTransform>()->anchoredPosition, (Vector2{5, 10}));
             EXPECT_EQ(o.transform().localPosition(), Vector3{});
         }},
        {"local position",
         [](GameObject& o) { o.AddComponent<outpost::XTweenPosition>().to = {10, 20, 30}; },
         [](GameObject& o) { EXPECT_EQ(o.transform().localPosition(), (Vector3{5, 10, 15})); }},
        {"rotation",
         [](GameObject& o) { o.AddComponent<outpost::XTweenRotation>().to = {0, 90, 0}; },
         [](GameObject& o) { EXPECT_NEAR(o.transform().localRotation().eulerAngles().y, 45, 1e-3f); }},
        {"texture offset, relative",
         [&shared](GameObject& o) {
             auto& renderer = o.AddComponent<engine::MeshRenderer>();
             renderer.sharedMaterial = &shared;
             // The starting offset (1, 1) is the base for the relative blend: half of (2, 0) added
             // to it gives (2, 1).
             renderer.material().SetTextureOffset("_MainTex", {1, 1});
             auto& t = o.AddComponent<outpost::XTweenMaterialOffset>();
             t.relativeToObject = true;
             t.to = {2, 0};
         },
         [](GameObject& o) {
             EXPECT_EQ(o.GetComponent<engine::MeshRenderer>()->material().GetTextureOffset("_MainTex"), (Vector2{2, 1}));
         }},
    };
    for (const Case& c : cases) {
        GameObject* object = nullptr;
        world.Build([&] {
            object = &GameObject::Create(c.name);
            c.build(*object);
        });
        // Looked up by the base class, so the loop needn't know the kind. This works because each
        // build adds exactly one tween.
        auto* tween = object->GetComponent<outpost::XTweener>();
        tween->SetValue();
        tween->Sample(0.5f);
        SCOPED_TRACE(c.name);
        c.check(*object);
    }
}

// The ends are whole objects, and everything is blended from their transforms and cameras: x from
// 0 to 20, yaw from 0 to 90, field of view from 30 to 90 and far plane from 100 to 300. Shot A
// keeps its default scale of 1, so the scale halfway to 3 is 2.
TEST(XTweenTransformCamera, BlendsPoseAndCameraBetweenTwoShots) {
    TestWorld world;
    GameObject* camera = nullptr;
    auto& tween = AddTween<outpost::XTweenTransformCamera>(world, camera, [](GameObject& o, auto& t) {
        o.AddComponent<engine::Camera>();
        auto& a = GameObject::Create("Shot A");
        a.transform().SetPosition({0, 10, 0});
        auto& ca = a.AddComponent<engine::Camera>();
        ca.fieldOfView = 30;
        ca.farClipPlane = 100;
        auto& b = GameObject::Create("Shot B");
        b.transform().SetPosition({20, 10, 0});
        b.transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
        b.transform().SetLocalScale({3, 3, 3});
        auto& cb = b.AddComponent<engine::Camera>();
        cb.fieldOfView = 90;
        cb.farClipPlane = 300;
        t.from = &a;
        t.to = &b;
    });
    tween.SetValue();
    tween.Sample(0.5f);
    EXPECT_EQ(camera->transform().position(), (Vector3{10, 10, 0}));
    EXPECT_NEAR(camera->transform().rotation().eulerAngles().y, 45, 1e-3f);
    EXPECT_EQ(camera->transform().localScale(), (Vector3{2, 2, 2}));
    EXPECT_FLOAT_EQ(camera->GetComponent<engine::Camera>()->fieldOfView, 60);
    EXPECT_FLOAT_EQ(camera->GetComponent<engine::Camera>()->farClipPlane, 200);
}

// Enums are given by name in the document, and the curve as a list of keys with four numbers each.
// The two keys here must compare equal to an ease from (0, 0) to (1, 1).
TEST(XTweenDocument, ATweenIsSetUpFromItsDocumentFields) {
    TestWorld world;
    GameObject* object = nullptr;
    world.Build([&] { object = &GameObject::Create("Tweened"); });
    outpost::testing::ComponentDocument document(world.engine());
    auto& tween = document.Add<outpost::XTweenScaleTransform>(*object, R"({
        "type": "outpost::XTweenScaleTransform", "playStyle": "PingPong", "duration": 0.5, "startDelay": 0.25,
        "ignoreTimescale": false, "animationCurve": [[0, 0, 0, 0], [1, 1, 0, 0]], "from": [0, 0, 0], "to": [2, 2, 2],
        "events": [{"EventToPlay": [], "direction": "Backward", "timeToInvoke": 0.1}]})");
    EXPECT_EQ(tween.playStyle, outpost::XTweener::Style::PingPong);
    EXPECT_FLOAT_EQ(tween.duration, 0.5f);
    EXPECT_FALSE(tween.ignoreTimescale);
    EXPECT_EQ(tween.animationCurve, engine::AnimationCurve::EaseInOut(0, 0, 1, 1));
    ASSERT_EQ(tween.events.size(), 1u);
    EXPECT_EQ(tween.events[0].direction, outpost::XTweener::EventPlayDirection::Backward);
    EXPECT_EQ(tween.to, (Vector3{2, 2, 2}));
    // A negative duration is refused with an exception while the component is being added. This
    // call has no template argument, so the type comes from the document alone.
    EXPECT_THROW(document.Add(*object, R"({"type": "outpost::XTweenAlpha", "duration": -1})"), std::exception);
}

// These tweens take two-number arrays, where the scale tween above takes three. Only the fields
// are checked and nothing is sampled, so the object isn't given an image, rect or renderer.
TEST(XTweenDocument, TweensOfFlatVectorsReadTheirEnds) {
    TestWorld world;
    GameObject* object = nullptr;
    world.Build([&] { object = &GameObject::Create("Tweened"); });
    outpost::testing::ComponentDocument document(world.engine());
    auto& size = document.Add<outpost::XTweenSize>(*object, R"({"type": "outpost::XTweenSize", "from": [1, 2], "to": [3, 4]})");
    EXPECT_EQ(size.to, (Vector2{3, 4}));
    auto& offset = document.Add<outpost::XTweenMaterialOffset>(
        *object, R"({"type": "outpost::XTweenMaterialOffset", "to": [0.5, 0], "shaderTextureToOffset": "_BumpMap"})");
    EXPECT_EQ(offset.to, (Vector2{0.5f, 0}));
    auto& anchors = document.Add<outpost::XTweenRectPosition>(*object, R"({"type": "outpost::XTweenRectPosition", "minTo": [0.2, 0]})");
    EXPECT_EQ(anchors.minTo, (Vector2{0.2f, 0}));
}

}  // namespace
