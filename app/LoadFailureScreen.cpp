/*
 * Builds a panel over the active scene that lists the given lines from top to bottom, the first as
 * a title.
 */
#include "app/LoadFailureScreen.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace outpost {
namespace {

constexpr engine::Color kPanel{0.35f, 0.08f, 0.08f, 1};
constexpr engine::Color kTitle{1, 0.85f, 0.3f, 1};

void AddText(engine::GameObject& panel, const std::string& line, float top, float height, int size, engine::Color color) {
    auto& object = engine::GameObject::Create("Line", &panel);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin = {0, 1};
    rect.anchorMax = {1, 1};
    rect.pivot = {0, 1};
    rect.anchoredPosition = {24, -top};
    rect.sizeDelta = {-48, height};
    auto& text = object.AddComponent<engine::Text>();
    text.text = line;
    text.fontSize = size;
    text.color = color;
}

}  // namespace

void LoadFailureScreen::Show(const std::vector<std::string>& lines) {
    auto& canvasObject = engine::GameObject::Create("Load failure");
    canvasObject.AddComponent<engine::RectTransform>();
    canvasObject.AddComponent<engine::Canvas>().sortingOrder = 1000;  // above whatever did load
    auto& panel = engine::GameObject::Create("Panel", &canvasObject);
    panel.AddComponent<engine::RectTransform>().Stretch();
    panel.AddComponent<engine::Image>().color = kPanel;
    float top = 24;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool title = i == 0;
        // Errors name files and JSON pointers: long lines wrap, so each gets room for a few rows.
        const float height = title ? 40.0f : 60.0f;
        AddText(panel, lines[i], top, height, title ? 26 : 16, title ? kTitle : engine::Color::white());
        // Leaves a gap of 8 between lines: the title starts at 24, the next line at 72 (24 + 40 +
        // 8) and the one after at 140.
        top += height + 8;
    }
}

}  // namespace outpost
