/*
 * Registers small structs, writes them to JSON text with StoredForm and reads them back, checking
 * the exact text, how incomplete input is treated and which values are refused. The registrations
 * are namespace-scope constants, so they are in place before the tests run. Stored and Restored
 * carry a Kit through the two directions, and its defaulted equality compares whole values, nested
 * lists included.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Prefab.h"
#include "engine/documents/EnumRegistration.h"
#include "engine/documents/RecordRegistration.h"
#include "engine/documents/StoredForm.h"

namespace {

using engine::DocumentJson;
using engine::StoredForm;

// The 16-bit underlying type sets the range a stored number may have: 12 has no name here yet is
// accepted, while 32768 is one past the largest value and is refused.
enum class Shade : std::int16_t { Dark = 0, Light = 3 };

struct Part {
    int size = 0;
    std::string label;
    bool operator==(const Part&) const = default;
};

/// One field of every kind a saved record may hold.
struct Kit {
    bool on = false;
    int count = 7;  // not zero: written all the same
    std::uint8_t small = 0;
    float rate = 0.5f;
    double precise = 0;
    std::string label;
    Shade shade = Shade::Dark;
    Part part;
    std::vector<Part> parts;
    std::vector<int> scores;
    bool operator==(const Kit&) const = default;
};

// The prefab pointer makes the whole record unstorable, although id alone would be fine.
struct Linked {
    int id = 0;
    const engine::Prefab* pickup = nullptr;
};

// Kept out of the registrations below, so it fails both by itself and as the inner field of the
// registered Holder.
struct Unregistered {
    int x = 0;
};

struct Holder {
    Unregistered inner;
};

const auto shades = engine::RegisterEnum<Shade>("test::Shade").Value("Dark", Shade::Dark).Value("Light", Shade::Light);
const auto part = engine::RegisterRecord<Part>("test::StoredPart").Field("size", &Part::size).Field("label", &Part::label);
// The order of these Field calls is the order of members in the expected texts, so moving one
// changes them. AtLeast(0) does not bind stored values: a count of -3 is written and read back
// below.
const auto kit = engine::RegisterRecord<Kit>("test::StoredKit")
                     .Field("on", &Kit::on)
                     .Field("count", &Kit::count).AtLeast(0)
                     .Field("small", &Kit::small)
                     .Field("rate", &Kit::rate)
                     .Field("precise", &Kit::precise)
                     .Field("label", &Kit::label)
                     .Field("shade", &Kit::shade)
                     .Field("part", &Kit::part)
                     .Field("parts", &Kit::parts)
                     .Field("scores", &Kit::scores);
const auto linked = engine::RegisterRecord<Linked>("test::StoredLinked").Field("id", &Linked::id).Field("pickup", &Linked::pickup);
const auto holder = engine::RegisterRecord<Holder>("test::StoredHolder").Field("inner", &Holder::inner);

std::string Stored(const Kit& k) { return StoredForm<Kit>::Write(k).dump(); }

// The target is taken by value, so a caller's object stays as it was and can be compared
// afterwards. Without one, members absent from the text show Kit's own defaults.
Kit Restored(const std::string& text, Kit into = {}) {
    StoredForm<Kit>::Read(DocumentJson::parse(text), into, "kit");
    return into;
}

TEST(StoredForm, WritesEveryFieldInRegistrationOrderAndEnumerationsAsNumbers) {
    EXPECT_EQ(Stored({}), R"({"on":false,"count":7,"small":0,"rate":0.5,"precise":0.0,"label":"","shade":0,)"
                          R"("part":{"size":0,"label":""},"parts":[],"scores":[]})");
    // Edge values: 255 is the most small can hold, 1e300 is far beyond a float, and the quote in
    // the label has to be escaped.
    Kit full{true, -3, 255, -2.25f, 1e300, "x\"y", Shade::Light, {4, "a"}, {{1, ""}, {2, "b"}}, {5, -6}};
    const std::string text = Stored(full);
    EXPECT_EQ(text, R"({"on":true,"count":-3,"small":255,"rate":-2.25,"precise":1e+300,"label":"x\"y","shade":3,)"
                    R"("part":{"size":4,"label":"a"},"parts":[{"size":1,"label":""},{"size":2,"label":"b"}],"scores":[5,-6]})");
    EXPECT_EQ(Restored(text), full);
    Kit fraction;
    // 0.1 has no exact binary form, so strict equality shows that the text carries enough digits
    // to give back the same float.
    fraction.rate = 0.1f;
    EXPECT_EQ(Restored(Stored(fraction)).rate, 0.1f);
}

// Document limits guard what authors write; a save holds what the game itself set.
TEST(StoredForm, ReadsMissingAndNullMembersAsTheValueTheyHadAndIgnoresOthers) {
    Kit before{true, 9, 1, 2, 3, "kept", Shade::Light, {1, "p"}, {{1, "q"}}, {1}};
    Kit after = before;
    after.count = -1;  // below the document's limit
    // The list is replaced, not merged. The old item had size 1, but the new one gives just a
    // label and ends with size 0, so items start from a fresh Part.
    after.parts = {{0, "r"}};
    EXPECT_EQ(Restored(R"({"count":-1,"on":null,"parts":[{"label":"r","colour":2}],"later":{"x":[1]}})", before), after);
    EXPECT_EQ(Restored(R"({})", before), before);
    // Any number of the underlying type, named or not, and whole doubles.
    EXPECT_EQ(Restored(R"({"shade":12})").shade, static_cast<Shade>(12));
    // A double is taken for an integer field when it is whole; 0.5 for count is refused in the
    // next test.
    EXPECT_EQ(Restored(R"({"shade":-1.0,"small":3.0})").small, 3);
}

TEST(StoredForm, AValueItsFieldCannotHoldThrowsTheJsonLibrarysException) {
    // Several entries sit just outside a range: 2147483648 is one past the largest int, 256 one
    // past small, and 1e39 beyond a float. Null is refused as the whole record or as a list item,
    // unlike a null member, which keeps the old value.
    for (const char* text : {
             R"([])", R"(null)", R"({"on":1})", R"({"count":"7"})", R"({"count":2147483648})", R"({"count":0.5})",
             R"({"small":256})", R"({"small":-1})", R"({"rate":1e39})", R"({"precise":"1"})", R"({"label":5})",
             R"({"shade":"Light"})", R"({"shade":32768})", R"({"part":[]})", R"({"part":{"size":true}})",
             R"({"parts":{}})", R"({"parts":[null]})", R"({"parts":[3]})", R"({"scores":[1,"2"]})", R"({"scores":3})",
         }) {
        EXPECT_THROW(Restored(text), DocumentJson::exception) << text;
    }
}

TEST(StoredForm, ARecordWithoutAStoredFormIsAProgrammersSlip) {
    // The exception type separates a mistake in the program from bad data, which throws
    // DocumentJson::exception instead.
    EXPECT_THROW(StoredForm<Linked>::Write({}), std::logic_error);
    Linked link;
    EXPECT_THROW(StoredForm<Linked>::Read(DocumentJson::parse(R"({"pickup":"Crate"})"), link, "link"), std::logic_error);
    EXPECT_THROW(StoredForm<Holder>::Write({}), std::logic_error);
    EXPECT_THROW(StoredForm<Unregistered>::Write({}), std::logic_error);
}

}  // namespace
