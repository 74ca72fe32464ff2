/*
 * Feeds SDL events and frame timings into a Dear ImGui panel drawn over the game. Handle toggles
 * the panel and decides whether the game still gets an event, RecordFrame fills a ring of frame
 * times, and Draw builds the whole panel anew from the live scenes. The ImGui context lives
 * exactly as long as the overlay, so the window and GL context passed in must outlast it.
 */
#include "app/DeveloperOverlay.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <string>

#include "app/ComponentFieldReader.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace outpost {
namespace {

struct Counts {
    std::size_t objects = 0, components = 0;
};

// Counts the object itself and everything below it, including objects the tree hides. An object
// with two components and one bare child adds 2 objects and 2 components.
void Count(const engine::GameObject& object, Counts& counts) {
    ++counts.objects;
    counts.components += object.components().size();
    for (const auto& child : object.children()) Count(*child, counts);
}

}  // namespace

DeveloperOverlay::DeveloperOverlay(SDL_Window* window, void* glContext) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // nothing written beside the game
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

// Reverse order of the constructor: both backends use the ImGui context and must be gone before it
// is destroyed.
DeveloperOverlay::~DeveloperOverlay() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool DeveloperOverlay::Handle(const SDL_Event& event) {
    // Key repeats are ignored here, otherwise holding F1 would make the panel flicker.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1 && !event.key.repeat) {
        visible_ = !visible_;
        return true;
    }
    // While hidden, ImGui sees no events, so it cannot take input from the game.
    if (!visible_) return false;
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    const bool pointer = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP ||
                         event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEWHEEL;
    const bool keys = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT;
    // ImGui has been given the event either way; the result only says whether the game should skip
    // it. A click beside the panel therefore still reaches the game.
    return (pointer && io.WantCaptureMouse) || (keys && io.WantCaptureKeyboard);
}

// Runs whether or not the panel is shown, so the graph already has a history when F1 opens it. The
// oldest time is overwritten: after slot 239, next_ wraps to 0.
void DeveloperOverlay::RecordFrame(double seconds, int drawCalls) {
    frameMs_[next_] = static_cast<float>(seconds * 1000.0);
    next_ = (next_ + 1) % frameMs_.size();
    drawCalls_ = drawCalls;
}

void DeveloperOverlay::Draw(engine::Engine& engine) {
    if (!visible_) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // FirstUseEver sets only the starting place and size, so the user can move the window
    // afterwards.
    ImGui::SetNextWindowPos({10, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({420, 560}, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Developer (F1)")) {
        DrawCounts(engine);
        if (ImGui::CollapsingHeader("Scenes", ImGuiTreeNodeFlags_DefaultOpen)) {
            for (engine::Scene* scene : engine.scenes().loadedScenes()) {
                if (scene == &engine.scenes().GetActiveScene()) ImGui::SetNextItemOpen(true, ImGuiCond_FirstUseEver);
                // The scene pointer serves as the ImGui id, which keeps nodes apart even when
                // their labels are equal.
                if (!ImGui::TreeNode(scene, "%s", scene->name().empty() ? "(persistent)" : scene->name().c_str())) continue;
                for (const auto& root : scene->rootObjects()) {
                    if (root) DrawTree(*root);
                }
                ImGui::TreePop();
            }
        }
    }
    // ImGui wants End after every Begin, even when Begin returned false for a collapsed window.
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DeveloperOverlay::DrawCounts(engine::Engine& engine) {
    // next_ is the slot to be written next, so the latest time is one before it. Adding the size
    // first keeps the unsigned index from wrapping below zero: with next_ at 0 it reads slot 239.
    const float last = frameMs_[(next_ + frameMs_.size() - 1) % frameMs_.size()];
    const float worst = *std::max_element(frameMs_.begin(), frameMs_.end());
    ImGui::Text("frame %.2f ms (worst of the last %zu: %.2f ms)", last, frameMs_.size(), worst);
    // Starting the plot at next_ puts the oldest frame on the left. The scale reaches at least 20
    // ms, so small jitter does not fill the graph.
    ImGui::PlotLines("##frames", frameMs_.data(), static_cast<int>(frameMs_.size()), static_cast<int>(next_), nullptr,
                     0.0f, std::max(worst, 20.0f), {0, 60});
    Counts counts;
    for (engine::Scene* scene : engine.scenes().loadedScenes()) {
        for (const auto& root : scene->rootObjects()) {
            if (root) Count(*root, counts);
        }
    }
    ImGui::Text("objects %zu   components %zu", counts.objects, counts.components);
    ImGui::Text("routines waiting %zu   draw calls %d", engine.routines().waitingCount(), drawCalls_);
}

void DeveloperOverlay::DrawTree(engine::GameObject& object) {
    // Returning here hides the whole subtree, not just this row.
    if (object.hideInHierarchy()) return;
    const ImGuiTreeNodeFlags flags = object.children().empty() && object.components().empty() ? ImGuiTreeNodeFlags_Leaf : 0;
    if (!object.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(150, 150, 150, 255));
    const bool open = ImGui::TreeNodeEx(&object, flags, "%s", object.name().c_str());
    // The colour is popped before the early return below, so the push and pop stay paired for
    // closed nodes too.
    if (!object.activeInHierarchy()) ImGui::PopStyleColor();
    if (!open) return;
    for (const auto& component : object.components()) {
        const std::string name = ComponentFieldReader::TypeName(*component) + (component->enabled() ? "" : " (disabled)");
        if (!ImGui::TreeNode(component.get(), "%s", name.c_str())) continue;
        // Read every frame, so the panel shows values as the game changes them.
        for (const auto& field : ComponentFieldReader::Read(*component))
            ImGui::Text("%s: %s", field.name.c_str(), field.value.c_str());
        ImGui::TreePop();
    }
    for (const auto& child : object.children()) DrawTree(*child);
    // Only an open node may be popped, and a leaf counts as open.
    ImGui::TreePop();
}

}  // namespace outpost
