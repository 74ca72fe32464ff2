/*
 * Plays a visit to the recruitment building in a real window, once just looking and once clicking
 * the Rifleman button, and compares money, squad size and screenshots. A callback after each frame
 * moves the visit through its phases, since the panel and the click need frames of their own to
 * take effect. The two visits differ in the click alone, so extra troop blue in the second picture
 * comes from the purchase.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/WindowRunner.h"
#include "engine/Debug.h"
#include "engine/FindObjects.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "game/buildings/TroopPurchaseUIController.h"
#include "game/buildings/TroopRecruitmentBuilding.h"
#include "game/squad/CharacterTargetMover.h"
#include "game/squad/PlayerAIController.h"
#include "game/state/SaveSystem.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Xvfb.h"

namespace {

using outpost::testing::RanUnderXvfb;

/// Pixels of the troops' blue (0.2, 0.45, 0.85, lit) around the middle of a screenshot, where the
/// camera shows the commander and the building it stands at. Neither the sky nor the zone disc
/// nor the commander's red passes for it.
int TroopBlueAroundTheCommander(const std::filesystem::path& file) {
    // Returns -1 when the picture cannot be loaded or converted. The conversion makes a new
    // surface, so the loaded one can be freed at once; SDL_FreeSurface accepts null.
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    SDL_FreeSurface(loaded);
    if (!rgba) return -1;
    int count = 0;
    for (int y = 300; y < 480 && y < rgba->h; ++y) {
        // Rows are `pitch` bytes apart, which can be more than 4 bytes times the width.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 520; x < 760 && x < rgba->w; ++x) {
            const std::uint8_t* p = row + x * 4;
            // In this format the bytes are red, green, blue, alpha on a little-endian machine.
            // Unlit troop blue is about (51, 115, 217) and passes: 51 < 100, 217 > 150 and 217 >
            // 115 + 40.
            if (p[0] < 100 && p[2] > 150 && p[2] > p[1] + 40) ++count;
        }
    }
    SDL_FreeSurface(rgba);
    return count;
}

struct Visit {
    // -1 can't be mistaken for a balance, so a panel that never opened shows up in the money
    // checks.
    int moneyBefore = -1;
    int moneyAfter = -1;
    std::size_t squadBefore = 0;
    std::size_t squadAfter = 0;
    bool panelShown = false;
};

/// Puts the commander (with 100 money) in the recruitment building's zone, waits for its panel
/// and, when `click`, clicks its Rifleman button with the mouse. The screenshot is taken at 4 s.
Visit VisitRecruitment(const std::filesystem::path& folder, const std::filesystem::path& shot, bool click) {
    outpost::WindowRunner::Options options;
    // Each visit has its own data folder, so the second doesn't inherit the first one's money or
    // squad.
    options.dataDir = folder / "data";
    options.assetsDir = OUTPOST_SOURCE_DIR "/assets";
    options.screenshot = shot;
    options.seconds = 4;
    options.privacyPopup = platform::PrivacyPopupPolicy{platform::PrivacyPopupPolicy::Kind::AcceptAfter, 0};
    Visit visit;
    enum class Phase { Start, Entering, Clicked, Done } phase = Phase::Start;
    // Captures `visit` and `phase` by reference, which holds because Run() ends before this
    // function returns.
    options.afterFrame = [&](std::uint64_t) {
        auto* save = engine::FindObjectOfType<outpost::SaveSystem>();
        auto* building = engine::FindObjectOfType<outpost::TroopRecruitmentBuilding>();
        auto* mover = engine::FindObjectOfType<outpost::CharacterTargetMover>();
        // The panel is inactive until the commander is in the zone, so the search must include
        // inactive objects.
        auto* panel = engine::FindObjectOfType<outpost::TroopPurchaseUIController>(true);
        // Until all four exist the phase stays at Start, and the setup below waits for a later
        // frame.
        if (!save || !building || !mover || !panel) return;
        if (phase == Phase::Start) {
            save->SetCurrencyAmount(outpost::CurrencyTypes::MONEY, 100);
            const engine::Vector3 at = building->transform().position();
            // Keeps the mover's own height and takes just x and z from the building.
            mover->SetPosition({at.x, mover->transform().position().y, at.z});
            phase = Phase::Entering;
        } else if (phase == Phase::Entering && panel->gameObject().activeInHierarchy()) {
            visit.panelShown = true;
            visit.moneyBefore = save->GetCurrencyAmount(outpost::CurrencyTypes::MONEY);
            visit.squadBefore = mover->followingPlayers.size();
            if (click) {
                // The Rifleman button's centre: 380, 65 canvas units up from the bottom.
                for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
                    SDL_Event e{};
                    e.type = type;
                    e.button.button = SDL_BUTTON_LEFT;
                    e.button.x = 380;
                    // SDL counts y from the top of the window, so 65 up from the bottom of 720 is
                    // 655.
                    e.button.y = 720 - 65;
                    SDL_PushEvent(&e);
                }
            }
            phase = Phase::Clicked;
        } else if (phase == Phase::Clicked) {
            // Reached one frame after the events were queued, which gives the game a frame to
            // handle them. Without a click the values are read at the same point, so both visits
            // compare alike.
            visit.moneyAfter = save->GetCurrencyAmount(outpost::CurrencyTypes::MONEY);
            visit.squadAfter = mover->followingPlayers.size();
            phase = Phase::Done;
        }
    };
    EXPECT_EQ(outpost::WindowRunner(options).Run(std::cerr), 0);
    return visit;
}

TEST(Window, ClickingARecruitmentButtonChargesItsPriceAndTheNewTroopStandsAtTheBuilding) {
    if (RanUnderXvfb()) return;
    engine::Debug::SetConsoleEnabled(false);
    outpost::testing::TempFolder looked("outpost-look"), bought("outpost-buy");
    const Visit lookOnly = VisitRecruitment(looked.path, looked.path / "look.png", false);
    const Visit buy = VisitRecruitment(bought.path, bought.path / "buy.png", true);
    ASSERT_TRUE(buy.panelShown) << "standing in the zone opens the panel";
    EXPECT_EQ(buy.moneyBefore, 100);
    EXPECT_EQ(buy.moneyAfter, 50) << "a rifleman costs 50";
    EXPECT_EQ(buy.squadAfter, buy.squadBefore + 1);
    EXPECT_EQ(lookOnly.squadAfter, lookOnly.squadBefore);
    // The new rifleman is drawn beside the commander at the building.
    const int without = TroopBlueAroundTheCommander(looked.path / "look.png");
    const int with = TroopBlueAroundTheCommander(bought.path / "buy.png");
    ASSERT_GE(without, 0);
    // A picture that failed to load counts as -1 and fails here too. The margin of 400 pixels asks
    // for a whole figure, not a few stray pixels.
    EXPECT_GT(with, without + 400) << "troop blue without the purchase " << without << ", with it " << with;
}

}  // namespace
