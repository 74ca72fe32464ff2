/*
 * Edits a list again and again and checks that StoredListText gives the same text as writing the
 * whole owner afresh, while writing few items anew. Text is called repeatedly on one object, so
 * what it kept from the call before is what these tests exercise. Fixed edits bound the cost
 * through Written, random edits look for any difference in the text, and the last tests cover
 * items and records that cannot be written.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/documents/RecordRegistration.h"
#include "engine/documents/StoredForm.h"
#include "engine/documents/StoredListText.h"

namespace {

using engine::DocumentJson;
using engine::StoredForm;
using engine::StoredListText;

struct Note {
    int id = 0;
    std::string label;
    bool done = false;
    bool operator==(const Note&) const = default;
};

struct Notes {
    std::vector<Note> notes;
};

/// Holds only a list but stores none of it.
struct Unlisted {
    std::vector<Note> notes;
};

// Never registered, whereas Unlisted is registered without a field; both must be refused.
struct Unregistered {
    std::vector<Note> notes;
};

const auto note = engine::RegisterRecord<Note>("test::ListNote")
                      .Field("id", &Note::id)
                      .Field("label", &Note::label)
                      .Field("done", &Note::done);
const auto notes = engine::RegisterRecord<Notes>("test::ListNotes").Field("notes", &Notes::notes);
const auto unlisted = engine::RegisterRecord<Unlisted>("test::ListUnlisted");

// The reference result: it goes through StoredForm each time and keeps nothing between calls.
std::string Whole(const Notes& owner) { return StoredForm<Notes>::Write(owner).dump(); }

// Five different items, so a bound of 5 in the sequences below allows a complete rewrite.
const std::vector<Note> kStart = {{1, "a", false}, {2, "b", true}, {3, "c", false}, {4, "d", false}, {5, "e", true}};

struct Step {
    std::function<void(std::vector<Note>&)> change;
    // An upper limit, not an exact count; writing fewer items also passes. Removals get 0, since
    // the remaining items already have their text.
    std::size_t maxWritten;  ///< items the change may cost
};

// Steps run in order on the same list and the same text object, so a later step starts from what
// the earlier one left.
struct Sequence {
    const char* name;
    std::vector<Step> steps;
};

TEST(StoredListText, EqualsTheWholeTextAndWritesOnlyWhatChanged) {
    using L = std::vector<Note>&;
    // The bounds follow from how many items keep their relative order. Moving the first to the end
    // leaves 2, 3, 4, 5 in order and may cost one; swapping the second and fourth gives 1, 4, 3,
    // 2, 5, where three can stay and two are written.
    const std::vector<Sequence> sequences = {
        {"nothing changed", {{[](L) {}, 0}}},
        {"one changed", {{[](L l) { l[2].done = true; }, 1}}},
        {"appended", {{[](L l) { l.push_back({6, "f", false}); }, 1}}},
        {"first removed", {{[](L l) { l.erase(l.begin()); }, 0}}},
        {"middle removed", {{[](L l) { l.erase(l.begin() + 2); }, 0}}},
        {"last removed", {{[](L l) { l.pop_back(); }, 0}}},
        {"inserted first", {{[](L l) { l.insert(l.begin(), {9, "z", false}); }, 1}}},
        {"inserted in the middle", {{[](L l) { l.insert(l.begin() + 3, {9, "z", false}); }, 1}}},
        {"first moved to the end", {{[](L l) { std::rotate(l.begin(), l.begin() + 1, l.end()); }, 1}}},
        {"two swapped", {{[](L l) { std::swap(l[1], l[3]); }, 2}}},
        {"neighbours swapped", {{[](L l) { std::swap(l[2], l[3]); }, 1}}},
        {"first and last changed", {{[](L l) { l.front().id = 0; l.back().id = 0; }, 2}}},
        {"ends changed and one between removed", {{[](L l) { l.erase(l.begin() + 2); l.front().done = true; l.back().done = false; }, 2}}},
        {"one removed and a later one changed", {{[](L l) { l.erase(l.begin() + 1); l[3].label = "E"; }, 1}}},
        {"reversed", {{[](L l) { std::reverse(l.begin(), l.end()); }, 5}}},
        {"every one changed", {{[](L l) { for (auto& n : l) n.id += 10; }, 5}}},
        {"changed and changed back", {{[](L l) { l[1].label = "B"; }, 1}, {[](L l) { l[1].label = "b"; }, 1}}},
        {"emptied and refilled", {{[](L l) { l.clear(); }, 0}, {[](L l) { l = kStart; }, 5}}},
        {"text that needs escapes", {{[](L l) { l[0].label = "say \"hi\"\\\n\t\x01 é"; }, 1}}},
        {"equal items inserted among equals",
         {{[](L l) { l = {{7, "x", false}, {7, "x", false}}; }, 2}, {[](L l) { l.insert(l.begin() + 1, l[0]); }, 1}}},
        {"removed then the same appended", {{[](L l) { l.erase(l.begin() + 1); }, 0}, {[](L l) { l.push_back({2, "b", true}); }, 1}}},
    };
    for (const auto& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        // A fresh owner and text object for every sequence, so nothing kept from one can help or
        // spoil the next.
        Notes owner{kStart};
        StoredListText<Notes, Note> text(&Notes::notes);
        EXPECT_EQ(text.Text(owner), Whole(owner));
        // The first call has nothing to reuse and must write all five items.
        EXPECT_EQ(text.Written(), kStart.size());
        for (std::size_t i = 0; i < sequence.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i + 1));
            sequence.steps[i].change(owner.notes);
            EXPECT_EQ(text.Text(owner), Whole(owner));
            // Written counts the latest Text call alone: after the five of the first call, an
            // unchanged list must report 0.
            EXPECT_LE(text.Written(), sequence.steps[i].maxWritten);
        }
    }
}

// Edits of every kind, many in one write and one at a time, on a list with repeated values.
TEST(StoredListText, StaysEqualToTheWholeTextThroughRandomEdits) {
    // A fixed seed repeats the same engine output on every run, so a failure can be reproduced.
    std::mt19937 random(20210101);
    // Gives 0 to n - 1, so n must be at least 1.
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    Notes owner;
    for (int i = 0; i < 30; ++i) owner.notes.push_back({pick(4), "p", pick(2) == 0});
    StoredListText<Notes, Note> text(&Notes::notes);
    for (int write = 0; write < 1000; ++write) {
        // About one write in four gets zero to five edits at once; the others get a single one.
        const int edits = pick(4) == 0 ? pick(6) : 1;
        for (int e = 0; e < edits; ++e) {
            auto& l = owner.notes;
            const int size = static_cast<int>(l.size());
            // Four ids, two labels and two flags make just 16 possible notes, so equal items are
            // common and a match by value can be ambiguous.
            const Note fresh{pick(4), pick(2) ? "p" : "q", pick(2) == 0};
            // An empty list can only take an insertion, as the other edits need an existing item.
            switch (pick(size == 0 ? 1 : 5)) {
                // The extra position allows insertion at the end.
                case 0: l.insert(l.begin() + pick(size + 1), fresh); break;
                case 1: l.erase(l.begin() + pick(size)); break;
                case 2: l[static_cast<std::size_t>(pick(size))] = fresh; break;
                // Both picks may name the same item, which leaves the list unchanged.
                case 3: std::swap(l[static_cast<std::size_t>(pick(size))], l[static_cast<std::size_t>(pick(size))]); break;
                // Cuts up to three items off the end; the minimum keeps the new size from going
                // below zero.
                default: l.resize(static_cast<std::size_t>(size - std::min(size, pick(4)))); break;
            }
        }
        // Stops at the first difference, because later writes build on the text kept from this
        // one.
        ASSERT_EQ(text.Text(owner), Whole(owner)) << "after write " << write;
    }
}

TEST(StoredListText, AnItemThatCannotBeWrittenLeavesNoStaleText) {
    Notes owner{kStart};
    StoredListText<Notes, Note> text(&Notes::notes);
    // Fills the kept text first, so the failure below strikes during an update of existing text.
    text.Text(owner);
    owner.notes[2].label = "\xff";  // not UTF-8: the JSON library refuses to write it
    EXPECT_THROW(text.Text(owner), DocumentJson::exception);
    owner.notes[2].label = "fine";
    EXPECT_EQ(text.Text(owner), Whole(owner));
    // The second failure comes with the whole list replaced by one unwritable item; emptying the
    // list afterwards must leave no trace of it or of the earlier items.
    owner.notes.clear();
    owner.notes.push_back({1, "\xff", false});
    EXPECT_THROW(text.Text(owner), DocumentJson::exception);
    owner.notes.clear();
    EXPECT_EQ(text.Text(owner), R"({"notes":[]})");
}

TEST(StoredListText, ARecordNotStoredAsItsListIsAProgrammersSlip) {
    // Construction is outside the expectation: the refusal is to come from Text.
    StoredListText<Unlisted, Note> unlistedText(&Unlisted::notes);
    EXPECT_THROW(unlistedText.Text({}), std::logic_error);
    StoredListText<Unregistered, Note> unregisteredText(&Unregistered::notes);
    EXPECT_THROW(unregisteredText.Text({}), std::logic_error);
}

}  // namespace
