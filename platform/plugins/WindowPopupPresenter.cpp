/*
 * Builds the privacy dialog from engine UI objects and turns button presses into calls on the
 * caller's actions. Present removes an earlier dialog before it builds a new one, and each popup
 * gets its own shared cell pointing at its actions. The button callbacks hold that cell only
 * weakly, so resetting it in Close is enough to make them do nothing. The dialog and its message
 * line are reached through handles, which are tested for null before use.
 */
#include "platform/plugins/WindowPopupPresenter.h"

#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/plugins/SystemBrowser.h"

namespace platform {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Under ordinary alpha blending, black at alpha 0.6 leaves 40 percent of the game's brightness
// showing.
constexpr Color kBackdrop{0, 0, 0, 0.6f};
constexpr Color kPanel{0.13f, 0.15f, 0.18f, 1};
constexpr Color kLinkButton{0.22f, 0.36f, 0.62f, 1};
constexpr Color kAcceptButton{0.20f, 0.55f, 0.30f, 1};
constexpr Color kWarning{1, 0.8f, 0.35f, 1};

// Both anchors share one point, so the object keeps a fixed size instead of stretching with its
// parent, and `position` is an offset from that point.
engine::RectTransform& Place(GameObject& object, Vector2 anchor, Vector2 position, Vector2 size) {
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

engine::Text& AddText(GameObject& parent, const char* name, const std::string& text, int fontSize, Vector2 anchor,
                      Vector2 position, Vector2 size) {
    auto& object = GameObject::Create(name, &parent);
    Place(object, anchor, position, size);
    auto& label = object.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.alignment = engine::Text::Anchor::MiddleCenter;
    return label;
}

// Places the button relative to the bottom centre of `parent`. The image exists before the button
// because the button tints it as its target graphic.
engine::Button& AddButton(GameObject& parent, const char* name, const std::string& label, Color color, Vector2 position,
                          Vector2 size, std::function<void()> onClick) {
    auto& object = GameObject::Create(name, &parent);
    Place(object, {0.5f, 0}, position, size);
    auto& image = object.AddComponent<engine::Image>();
    image.color = color;
    auto& button = object.AddComponent<engine::Button>();
    button.targetGraphic = &image;
    button.onClick.Add(std::move(onClick));
    auto& text = AddText(object, "Label", label, 20, {0.5f, 0.5f}, {0, 0}, size);
    text.wrap = false;
    return button;
}

}  // namespace

// Only the address of `actions` is kept, so the object must stay alive until Close or the next
// Present.
void WindowPopupPresenter::Present(const PrivacyPopupContent& content, PrivacyPopupActions& actions) {
    Close();
    // The shared pointer owns just this one pointer, not the actions it leads to.
    showing_ = std::make_shared<PrivacyPopupActions*>(&actions);
    // The buttons outlive neither the popup nor its actions.
    auto act = [popup = std::weak_ptr<PrivacyPopupActions*>(showing_)](void (*what)(PrivacyPopupActions&)) {
        // Locking holds the cell for the length of the call, so an action may itself call Close.
        // `what` is a plain function pointer, so only lambdas without captures fit.
        return [popup, what] {
            if (auto open = popup.lock()) what(**open);
        };
    };

    GameObject& root = GameObject::Create(kDialogObject);
    engine::DontDestroyOnLoad(root);
    root.AddComponent<engine::RectTransform>();
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = kSortingOrder;
    // Sizes below are in units of a 1280 by 720 screen: at 2560 by 1440 both ratios are 2, and the
    // 680 by 420 panel covers 1360 by 840 pixels.
    canvas.scaleMode = engine::Canvas::ScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {1280, 720};
    canvas.matchWidthOrHeight = 0.5f;

    GameObject& backdrop = GameObject::Create("Backdrop", &root);
    backdrop.AddComponent<engine::RectTransform>().Stretch();
    auto& shade = backdrop.AddComponent<engine::Image>();
    shade.color = kBackdrop;
    auto& leave = backdrop.AddComponent<engine::Button>();
    leave.targetGraphic = &shade;
    leave.pressedColor = Color::white();  // the backdrop does not flash when pressed
    leave.onClick.Add(act([](PrivacyPopupActions& a) { a.TryToLeave(); }));

    GameObject& panel = GameObject::Create("Panel", &root);
    Place(panel, {0.5f, 0.5f}, {0, 0}, {680, 420});
    panel.AddComponent<engine::Image>().color = kPanel;

    AddText(panel, "Title", content.title, 30, {0.5f, 1}, {0, -45}, {620, 50});
    AddText(panel, "Description", content.description, 20, {0.5f, 1}, {0, -135}, {600, 110});
    // Starts empty and is kept, so that ShowCancelMessage can fill it in later without building
    // anything.
    cancelMessage_ = &AddText(panel, "Cancel message", "", 18, {0.5f, 0}, {0, 185}, {600, 30});
    cancelMessage_->color = kWarning;
    // A link that opens nothing must say so, or the button looks broken; the address is shown so
    // the player can still read the text elsewhere.
    auto link = [this, popup = std::weak_ptr<PrivacyPopupActions*>(showing_)](bool (PrivacyPopupActions::*open)(),
                                                                            std::string what, std::string url) {
        // The callback owns its strings, since `content` is only a reference and may be gone by
        // the time of the press.
        return [this, popup, open, what = std::move(what), url = std::move(url)] {
            auto showing = popup.lock();
            if (!showing || ((**showing).*open)()) return;
            ShowCancelMessage(SystemBrowser::IsWebAddress(url) ? "No browser could be opened for the " + what + ": " + url
                                                               : "The " + what + " has no web address to open");
        };
    };
    // The two link buttons sit 300 apart and are 260 wide, which leaves a gap of 40 between them.
    AddButton(panel, "Terms of service", content.termsOfServiceButton, kLinkButton, {-150, 130}, {260, 46},
              link(&PrivacyPopupActions::OpenTermsOfService, "terms of service", content.termsOfServiceUrl));
    AddButton(panel, "Privacy policy", content.privacyPolicyButton, kLinkButton, {150, 130}, {260, 46},
              link(&PrivacyPopupActions::OpenPrivacyPolicy, "privacy policy", content.privacyPolicyUrl));
    AddButton(panel, "Accept", content.acknowledgeButton, kAcceptButton, {0, 55}, {360, 58},
              act([](PrivacyPopupActions& a) { a.Accept(); }));
    dialog_ = root;
}

// The cell goes first, so a button that outlasts this call finds nothing to act on. Without a
// dialog up, this has no effect.
void WindowPopupPresenter::Close() {
    showing_.reset();
    if (GameObject* dialog = dialog_.get()) engine::Destroy(*dialog);
    dialog_.reset();
    cancelMessage_.reset();
}

// Replaces the text shown before; with no dialog up the message is dropped.
void WindowPopupPresenter::ShowCancelMessage(const std::string& message) {
    if (engine::Text* text = cancelMessage_.get()) text->text = message;
}

}  // namespace platform
