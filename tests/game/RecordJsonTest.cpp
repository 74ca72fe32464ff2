// The stored text of the saved records, byte for byte: saves written by earlier builds must keep
// reading, and what this build writes must read the same in the next.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/documents/StoredListText.h"
#include "game/state/BuildingsData.h"
#include "game/state/MissionsData.h"
#include "game/state/PlayerTroopsData.h"
#include "game/state/RecordJson.h"

// Failures show the records as text.
namespace outpost {
// These overloads must live in the namespace of the record types, because GoogleTest finds PrintTo
// through the type of its argument.
void PrintTo(const MissionsData& r, std::ostream* os) { *os << SerializeRecord(r); }
void PrintTo(const PlayerTroopsData& r, std::ostream* os) { *os << SerializeRecord(r); }
void PrintTo(const BuildingsData& r, std::ostream* os) { *os << SerializeRecord(r); }
}  // namespace outpost

namespace {

using outpost::BuildingsData;
using outpost::DeserializeRecord;
using outpost::MissionData;
using outpost::MissionsData;
using outpost::PlayerAIType;
using outpost::PlayerTroopsData;
using outpost::SerializeRecord;

// The ends of the range a stored integer may take; one step beyond either must be refused, not
// wrapped.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// One table row pairing a record with its stored text. `name` only labels a failure, since several
// rows differ in a single member.
template <class T>
struct Stored {
    const char* name;
    T record;
    std::string text;
};

// Checks both directions, so `text` has to be exactly what the writer produces, member order and
// spacing included. The type must be named at the call, as it can't be deduced from a braced list.
template <class T>
void ExpectWrittenAndReadBack(const std::vector<Stored<T>>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SerializeRecord(c.record), c.text);
        EXPECT_EQ(DeserializeRecord<T>(c.text), c.record);
    }
}

// Checks reading only, for texts the writer would not produce. `{"missionData":[{}]}`, for
// instance, reads as one zeroed record, but writing that record back spells out all five members.
template <class T>
void ExpectRead(const std::vector<Stored<T>>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DeserializeRecord<T>(c.text), c.record);
    }
}

// Accepts any exception of the JSON library, so broken syntax and well-formed text of the wrong
// shape pass alike. The text is added to the message because the rows have no names.
template <class T>
void ExpectUnreadable(const std::vector<std::string>& texts) {
    for (const auto& text : texts) EXPECT_THROW(DeserializeRecord<T>(text), nlohmann::json::exception) << text;
}

TEST(SavedMissionText, AreWrittenCompactWithEveryMemberInOrder) {
    // In the second row the nested braces stand for the record, its list and one default element.
    // The last row puts both integer limits and both values of each flag into the text.
    ExpectWrittenAndReadBack<MissionsData>({
        {"empty", {}, R"({"missionData":[]})"},
        {"fresh record", {{{}}}, R"({"missionData":[{"missionID":0,"missionProgress":0,"timeStamp":0,"missionCompleted":false,"purchaseCompleted":false}]})"},
        {"extremes",
         {{{7, 120, kMin, true, false}, {kMax, -1, kMax, false, true}}},
         R"({"missionData":[{"missionID":7,"missionProgress":120,"timeStamp":-2147483648,"missionCompleted":true,"purchaseCompleted":false},)"
         R"({"missionID":2147483647,"missionProgress":-1,"timeStamp":2147483647,"missionCompleted":false,"purchaseCompleted":true}]})"},
    });
}

// The game writes the mission list from cached record texts; the bytes must be those of the whole.
TEST(SavedMissionText, WrittenInPiecesAreTheWholeText) {
    using Change = std::function<void(std::vector<MissionData>&)>;
    using L = std::vector<MissionData>&;
    struct Sequence {
        const char* name;
        std::vector<Change> changes;
    };
    // Each change hits a different way in which reused texts could go stale: an edit in the
    // middle, two edits of one record, growth, removal at the middle, front and back, moved
    // records, scattered edits, a value that returns to its old state, and an emptied list.
    const std::vector<Sequence> sequences = {
        {"one record changed", {[](L l) { l[500].missionProgress += 10; }}},
        {"one record completed twice", {[](L l) { l[3].missionCompleted = true; }, [](L l) { l[3].timeStamp = kMax; }}},
        {"appended", {[](L l) { l.push_back({1000, 0, 94608000, true, false}); }}},
        {"removed", {[](L l) { l.erase(l.begin() + 10); }, [](L l) { l.erase(l.begin()); }, [](L l) { l.pop_back(); }}},
        {"reordered", {[](L l) { std::swap(l[1], l[998]); }, [](L l) { std::ranges::reverse(l); }}},
        {"many changed", {[](L l) { for (std::size_t i = 0; i < l.size(); i += 3) l[i].timeStamp = kMin; }}},
        {"changed back", {[](L l) { l[7].missionID = -7; }, [](L l) { l[7].missionID = 7; }}},
        {"emptied and filled", {[](L l) { l.clear(); }, [](L l) { l.push_back({}); }}},
    };
    MissionsData start;
    // The id equals the index, so the "changed back" sequence really restores record 7. Stamps and
    // ids differ from record to record, so a text reused at the wrong position shows up in the
    // comparison.
    for (int id = 0; id < 1000; ++id) start.missionData.push_back({id, id % 7, 94608000 + id, id % 2 == 0, false});
    for (const auto& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        MissionsData missions = start;
        // A fresh object for each sequence, so no texts carry over from the one before.
        engine::StoredListText<MissionsData, MissionData> text(&MissionsData::missionData);
        // This first call also fills the object with the texts of all 1000 records; without it the
        // changes below would not test reuse.
        EXPECT_EQ(text.Text(missions), SerializeRecord(missions));
        for (const auto& change : sequence.changes) {
            change(missions.missionData);
            // The object is not told what changed. It has to notice from the list it is handed,
            // and it is asked after every single change, so an error can't be hidden by a later
            // one.
            EXPECT_EQ(text.Text(missions), SerializeRecord(missions));
        }
    }
    MissionsData extremes{{{7, 120, kMin, true, false}}};
    engine::StoredListText<MissionsData, MissionData> text(&MissionsData::missionData);
    // The same object is given an empty temporary list first and another list afterwards, so it
    // must follow the content it receives at each call.
    EXPECT_EQ(text.Text(MissionsData{}), R"({"missionData":[]})");
    // The result is dropped on purpose: the call leaves the first record's text behind, so the
    // append below joins a reused text and a new one.
    text.Text(extremes);
    extremes.missionData.push_back({kMax, -1, kMax, false, true});
    EXPECT_EQ(text.Text(extremes),
              R"({"missionData":[{"missionID":7,"missionProgress":120,"timeStamp":-2147483648,"missionCompleted":true,"purchaseCompleted":false},)"
              R"({"missionID":2147483647,"missionProgress":-1,"timeStamp":2147483647,"missionCompleted":false,"purchaseCompleted":true}]})");
}

TEST(SavedMissionText, ReadMissingAndNullMembersAsZeroAndIgnoreOthers) {
    // Order in the text does not matter, and a double is accepted when it is whole and fits: -4e0
    // reads as -4, and -2147483648.0 is just inside the range.
    ExpectRead<MissionsData>({
        {"no list", {}, R"({})"},
        {"null list", {}, R"({"missionData":null})"},
        {"empty record", {{{}}}, R"({"missionData":[{}]})"},
        {"missing members", {{{3, 0, 0, true, false}}}, R"({"missionData":[{"missionCompleted":true,"missionID":3}]})"},
        {"null members", {{{3, 0, 0, false, false}}}, R"({"missionData":[{"missionID":3,"timeStamp":null,"missionCompleted":null}]})"},
        {"members not listed", {{{3, 0, 0, false, false}}}, R"({"version":2,"missionData":[{"missionID":3,"colour":"red","x":[{}]}]})"},
        {"whole doubles", {{{3, -4, kMin, false, false}}}, R"({"missionData":[{"missionID":3.0,"missionProgress":-4e0,"timeStamp":-2147483648.0}]})"},
        {"the last of a repeated member", {{{2, 0, 0, false, false}}}, R"({"missionData":[{"missionID":1,"missionID":2}]})"},
    });
}

TEST(SavedMissionText, RefuseWhatNoMissionListIs) {
    // A null list is readable but a null element is not. Numbers and flags do not stand in for
    // each other, and 2147483648 is one past the largest integer. Only the last text is broken
    // JSON, as its outer object is never closed.
    ExpectUnreadable<MissionsData>({
        "null", "[]", "42", R"("missions")", R"({"missionData":{}})", R"({"missionData":"x"})", R"({"missionData":[1]})",
        R"({"missionData":[null]})", R"({"missionData":[[]]})", R"({"missionData":[{"missionID":"3"}]})",
        R"({"missionData":[{"missionID":true}]})", R"({"missionData":[{"missionID":2.5}]})",
        R"({"missionData":[{"timeStamp":2147483648}]})", R"({"missionData":[{"missionProgress":-2147483649}]})",
        R"({"missionData":[{"missionID":1e300}]})", R"({"missionData":[{"missionCompleted":1}]})",
        R"({"missionData":[{"purchaseCompleted":"false"}]})", R"({"missionData":[{"missionID":1}])",
    });
}

TEST(SavedTroopText, AreWrittenWithTheTroopTypeAsItsNumber) {
    // The numbers are part of the save format: Rifleman is 1, Marksman 3 and RPG 5, so renumbering
    // the enum would change what existing saves mean. Rows keep list order and are not sorted by
    // type.
    ExpectWrittenAndReadBack<PlayerTroopsData>({
        {"empty", {}, R"({"troopData":[]})"},
        {"types and amounts",
         {{{PlayerAIType::Hero, 0}, {PlayerAIType::Rifleman, 2}, {PlayerAIType::RPG, kMax}, {PlayerAIType::Marksman, kMin}}},
         R"({"troopData":[{"unitType":0,"amount":0},{"unitType":1,"amount":2},{"unitType":5,"amount":2147483647},{"unitType":3,"amount":-2147483648}]})"},
        // A type a later build may add is kept as its number, not lost.
        {"unknown type", {{{static_cast<PlayerAIType>(99), 1}, {static_cast<PlayerAIType>(-7), 1}}},
         R"({"troopData":[{"unitType":99,"amount":1},{"unitType":-7,"amount":1}]})"},
    });
}

TEST(SavedTroopText, ReadMissingAndNullMembersAsZeroAndIgnoreOthers) {
    // Zero is a real troop type here, so an entry without `unitType` counts as heroes instead of
    // being dropped.
    ExpectRead<PlayerTroopsData>({
        {"no list", {}, R"({"squad":[]})"},
        {"missing type is the hero", {{{PlayerAIType::Hero, 4}}}, R"({"troopData":[{"amount":4}]})"},
        {"null amount", {{{PlayerAIType::Autorifleman, 0}}}, R"({"troopData":[{"unitType":2,"amount":null}]})"},
        {"type as a whole double", {{{PlayerAIType::Marksman, 1}}}, R"({"troopData":[{"unitType":3.0,"amount":1,"name":"M"}]})"},
    });
}

TEST(SavedTroopText, RefuseWhatNoSquadIs) {
    // A type is accepted only as a number, never by its name, and it has the same integer range as
    // the amounts.
    ExpectUnreadable<PlayerTroopsData>({
        "true", R"({"troopData":"three"})", R"({"troopData":[3]})", R"({"troopData":[null]})",
        R"({"troopData":[{"unitType":"Rifleman"}]})", R"({"troopData":[{"unitType":2147483648}]})",
        R"({"troopData":[{"unitType":1.5}]})", R"({"troopData":[{"amount":false}]})",
    });
}

TEST(SavedBuildingText, AreWrittenCompactWithEveryMemberInOrder) {
    // The list is stored under plain `data`, unlike the other two records, whose list keys name
    // their content.
    ExpectWrittenAndReadBack<BuildingsData>({
        {"empty", {}, R"({"data":[]})"},
        {"levels", {{{3, 0}, {kMin, kMax}}}, R"({"data":[{"buildingID":3,"buildingLevel":0},{"buildingID":-2147483648,"buildingLevel":2147483647}]})"},
    });
}

TEST(SavedBuildingText, ReadMissingAndNullMembersAsZeroAndIgnoreOthers) {
    // A list under an unknown key is ignored like any other extra member, so the first row yields
    // no buildings and no error.
    ExpectRead<BuildingsData>({
        {"no list", {}, R"({"buildings":[{"buildingID":1}]})"},
        {"missing level", {{{6, 0}}}, R"({"data":[{"buildingID":6}]})"},
        {"null id", {{{0, 2}}}, R"({"data":[{"buildingID":null,"buildingLevel":2}]})"},
    });
}

TEST(SavedBuildingText, RefuseWhatNoBuildingListIs) {
    // 4294967296 is 2 to the power of 32: cut down to 32 bits it would become 0 and pass for a
    // valid id, so the range has to be checked before narrowing.
    ExpectUnreadable<BuildingsData>({
        "2.5", R"({"data":{"buildingID":1}})", R"({"data":[{"buildingLevel":"1"}]})", R"({"data":[{"buildingID":4294967296}]})",
        R"({"data":[false]})",
    });
}

}  // namespace
