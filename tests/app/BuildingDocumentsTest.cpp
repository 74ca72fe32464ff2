/*
 * Checks that AssetCheck accepts the shipped assets and refuses bad values in building components,
 * naming file and JSON pointer. Each bad value sits in an extra scene added to a full copy of the
 * shipped assets. Since the shipped assets pass by themselves, a failing copy points to that
 * scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/AssetCheck.h"
#include "engine/Debug.h"
#include "tests/support/TempFolder.h"

namespace {

/// The shipped assets with one more scene, "Bad.json", holding `object`.
struct AssetsWith : outpost::testing::TempFolder {
    // `object` is pasted in as raw JSON and is the sole entry of the array, so pointers into it
    // start with /objects/0. The copy must be recursive, or the subfolders with scenes and
    // configuration would stay empty. The temporary stream closes with the statement, before the
    // check runs.
    explicit AssetsWith(const std::string& object) : TempFolder("outpost-buildings") {
        std::filesystem::copy(OUTPOST_SOURCE_DIR "/assets", path, std::filesystem::copy_options::recursive);
        std::ofstream(path / "scenes" / "Bad.json") << R"({"objects": [)" << object << "]}";
    }
};

TEST(BuildingDocuments, TheShippedLevelPassesTheCheck) {
    engine::Debug::SetConsoleEnabled(false);
    std::ostringstream out;
    EXPECT_EQ(outpost::AssetCheck::Run(OUTPOST_SOURCE_DIR "/assets", out), 0) << out.str();
}

TEST(BuildingDocuments, ABadValueIsRefusedWithItsFileAndPointer) {
    struct Case {
        const char* object;
        const char* where;  // the start of the line that names it
    };
    // The expected text stops where the message begins, so the wording may change without breaking
    // a case. A healRate of 0 in the first component of the first object gives
    // /objects/0/components/0/healRate. The troopBuyButton entry has no closing colon, so a
    // pointer to something deeper inside it matches too.
    const Case cases[] = {
        {R"({"components": [{"component": "outpost::TroopRecruitmentBuilding", "type": "Barracks"}]})",
         "scenes/Bad.json: /objects/0/components/0/type: "},
        {R"({"components": [{"component": "outpost::HealAreaController", "healRate": 0}]})",
         "scenes/Bad.json: /objects/0/components/0/healRate: "},
        {R"({"components": [{"component": "outpost::ReturnToBaseController", "buildingLevel": -1}]})",
         "scenes/Bad.json: /objects/0/components/0/buildingLevel: "},
        {R"({"components": [{"component": "outpost::TroopPurchaseUIController", "troopBuyButton": {"Tank": {}}}]})",
         "scenes/Bad.json: /objects/0/components/0/troopBuyButton"},
        {R"({"components": [{"component": "outpost::UpgradeBuildingUIController", "BuildingsUI": {"MedicalTent": "nowhere"}}]})",
         "scenes/Bad.json: /objects/0/components/0/BuildingsUI/MedicalTent: "},
        {R"({"components": [{"component": "outpost::HealBuildingUIController", "upgradeButton": {"priceTag": 3}}]})",
         "scenes/Bad.json: /objects/0/components/0/upgradeButton/priceTag: "},
        {R"({"components": [{"component": "outpost::RewardedAdBadge", "placement": "Banner"}]})",
         "scenes/Bad.json: /objects/0/components/0/placement: "},
    };
    engine::Debug::SetConsoleEnabled(false);
    for (const Case& c : cases) {
        // A new copy for each case keeps Bad.json the only difference from the shipped assets.
        AssetsWith assets(c.object);
        std::ostringstream out;
        EXPECT_EQ(outpost::AssetCheck::Run(assets.path, out), 1) << c.object;
        EXPECT_NE(out.str().find(c.where), std::string::npos) << out.str();
    }
}

}  // namespace
