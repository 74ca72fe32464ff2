/*
 * Shows the privacy popup as a dialog in the engine's own UI and clicks it by screen position,
 * above a game button that fills the screen. SetUp asks for the popup through the Java class, so
 * the request passes through the plug-in to the presenter. Clicks go in through the event system,
 * and acceptance comes back as a message to a receiver object. The browser launcher is shared by
 * the whole process, so tests replace it and TearDown resets it.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/android/AndroidJavaClass.h"
#include "platform/plugins/PrivacyPopupPlugin.h"
#include "platform/plugins/SystemBrowser.h"
#include "platform/plugins/WindowPopupPresenter.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Vector2;
using platform::PrivacyPopupPlugin;
using platform::WindowPopupPresenter;

// Layout and pointer events must use the same size, or a computed centre would miss its element.
constexpr Vector2 kScreen{1280, 720};

// Counts the closed messages, so a test can tell one close from a repeated one.
class ClosedReceiver : public engine::Component {
public:
    int closes = 0;
    void Awake() override {
        RegisterMessageHandler(PrivacyPopupPlugin::kClosedMessage, [this](const std::string&) { ++closes; });
    }
};

// A game button filling the screen under the popup.
engine::Button& GameButton() {
    auto& canvas = engine::GameObject::Create("Game canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    auto& object = engine::GameObject::Create("Game button", &canvas);
    // Stretched over the whole canvas, so that {5, 5}, a point outside the dialog's panel, still
    // lies on the button.
    object.AddComponent<engine::RectTransform>().Stretch();
    auto& image = object.AddComponent<engine::Image>();
    auto& button = object.AddComponent<engine::Button>();
    button.targetGraphic = &image;
    return button;
}

// Returns the first object with the name, or null. The walk is not stopped at a match, so the
// `!found` test is what keeps a later object of the same name from replacing it.
engine::GameObject* Child(engine::GameObject& root, const std::string& name) {
    engine::GameObject* found = nullptr;
    root.ForEachInHierarchy([&](engine::GameObject& o) {
        if (!found && o.name() == name) found = &o;
    });
    return found;
}

class WindowPopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The raw pointer is taken before the plug-in becomes the owner; it is valid only as long
        // as the plug-in lives.
        auto owned = std::make_unique<WindowPopupPresenter>();
        presenter = owned.get();
        plugin.emplace(std::move(owned));
        // The receiver exists before the popup is shown, so no closed message can be missed.
        receiver = &engine::GameObject::Create(PrivacyPopupPlugin::kReceiverObject).AddComponent<ClosedReceiver>();
        gameButton = &GameButton();
        gameButton->onClick.Add([this] { ++gameClicks; });
        platform::AndroidJavaClass popup(PrivacyPopupPlugin::kClassName);
        popup.CallStatic("ConfigureTosAndPrivacyPolicyPopup", true);
        // The second link is deliberately not a web address, for the tests of refused links. The
        // last text is the one shown when the player tries to leave.
        popup.CallStatic("ShowTosAndPrivacyPolicyPopup", "Important Notice", "Please read", "Terms", "Policy",
                         "Accept & Continue", "https://example.test/terms", "javascript:alert(1)", "Accept first");
    }
    // A test's launcher may capture that test's locals, so it must not stay installed after the
    // test.
    void TearDown() override { platform::SystemBrowser::SetLauncher({}); }

    /// The centre of a dialog element on the screen.
    Vector2 CentreOf(const std::string& name) {
        // Lays out the canvases afresh for each call and turns canvas units into screen pixels: at
        // a scale of 2, a centre of {100, 50} becomes {200, 100}. An unknown name fails the test
        // but lets it go on with the origin.
        engine::CanvasLayout layout;
        for (const auto& canvas : layout.Run(kScreen))
            for (const auto& element : canvas.elements)
                if (element.rect->gameObject().name() == name) return element.rect->rectOnCanvas().center() * canvas.scale;
        ADD_FAILURE() << "no element " << name;
        return {};
    }
    void Click(Vector2 point) {
        // Press and release at the same point make one click.
        events.PointerDown(point, kScreen);
        events.PointerUp(point, kScreen);
    }
    std::string TextOf(const std::string& name) {
        // Needs an open dialog that has a text element of this name, as neither pointer is
        // checked.
        return Child(*presenter->dialog(), name)->GetComponent<engine::Text>()->text;
    }

    // Declared before the plug-in, so the world is still there when the plug-in and its presenter
    // are destroyed.
    outpost::testing::TestWorld world;
    std::optional<PrivacyPopupPlugin> plugin;
    WindowPopupPresenter* presenter = nullptr;
    ClosedReceiver* receiver = nullptr;
    engine::Button* gameButton = nullptr;
    int gameClicks = 0;
    engine::EventSystem events;
};

TEST_F(WindowPopupTest, TheDialogShowsTheTextsAndOnlyAcceptingClosesIt) {
    ASSERT_NE(presenter->dialog(), nullptr);
    EXPECT_EQ(TextOf("Title"), "Important Notice");
    EXPECT_EQ(TextOf("Description"), "Please read");
    // Looked up in two steps, because the label must be the one under the accept button.
    EXPECT_EQ(Child(*Child(*presenter->dialog(), "Accept"), "Label")->GetComponent<engine::Text>()->text,
              "Accept & Continue");

    Click({5, 5});  // outside the panel: trying to leave
    EXPECT_EQ(TextOf("Cancel message"), "Accept first");
    EXPECT_TRUE(plugin->showing().has_value());

    Click(CentreOf("Accept"));
    EXPECT_FALSE(plugin->showing().has_value());
    // The plug-in reports the popup as gone at once, but the dialog and the message are checked
    // only after a frame has run.
    world.StepFrame();
    EXPECT_EQ(presenter->dialog(), nullptr);
    EXPECT_EQ(receiver->closes, 1);
}

TEST_F(WindowPopupTest, TheDialogIsModal) {
    // Both the area around the panel and the panel itself must keep clicks from the game. The same
    // point reaches the button after acceptance, which shows that the dialog was what blocked it.
    Click({5, 5});
    Click(CentreOf("Title"));
    EXPECT_EQ(gameClicks, 0);
    Click(CentreOf("Accept"));
    world.StepFrame();
    Click({5, 5});
    EXPECT_EQ(gameClicks, 1);
}

TEST_F(WindowPopupTest, LinkButtonsOpenOnlyWebAddresses) {
    std::vector<std::string> opened;
    platform::SystemBrowser::SetLauncher([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Click(CentreOf("Terms of service"));
    Click(CentreOf("Privacy policy"));  // its link is not a web address
    // Comparing the whole list checks two things: the first link opened exactly once, and the
    // second never reached the launcher.
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.test/terms"});
    EXPECT_TRUE(plugin->showing().has_value());
}

// Without a browser the buttons would do nothing at all: the dialog says why, naming the address.
TEST_F(WindowPopupTest, ALinkThatCannotBeOpenedSaysSoInTheDialog) {
    platform::SystemBrowser::SetLauncher([](const std::string&) { return false; });  // no browser here
    EXPECT_EQ(TextOf("Cancel message"), "");
    Click(CentreOf("Terms of service"));
    EXPECT_EQ(TextOf("Cancel message"), "No browser could be opened for the terms of service: https://example.test/terms");
    // The launcher still reports failure here, so the different message shows that the address was
    // refused first.
    Click(CentreOf("Privacy policy"));  // refused before any browser is tried
    EXPECT_EQ(TextOf("Cancel message"), "The privacy policy has no web address to open");
    EXPECT_TRUE(plugin->showing().has_value()) << "the popup stays up";

    platform::SystemBrowser::SetLauncher([](const std::string&) { return true; });
    Click(CentreOf("Accept"));
    world.StepFrame();
    EXPECT_EQ(presenter->dialog(), nullptr);
}

}  // namespace
