/*
 * Checks that a component registered with a base is held to the base's field ranges and its
 * whole-component rule as well as its own. Band has two ranged fields and a rule that relates
 * them, WideBand adds only a field, and EvenBand adds only a rule. Each case puts one such
 * component into a one-object scene, stages it and compares the full error text, or expects none.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/documents/DocumentError.h"
#include "engine/documents/DocumentLibrary.h"
#include "engine/documents/ReadContext.h"
#include "tests/support/TestWorld.h"

namespace {

using outpost::testing::TestWorld;

/// A band whose low end may not pass its high end, each end within 0..10.
class Band : public engine::Component {
public:
    int low = 0;
    int high = 0;
};

/// Adds a field of its own and no rule: every rule of Band holds for it all the same.
class WideBand : public Band {
public:
    float width = 1;
};

/// Its own rule besides Band's.
class EvenBand : public Band {};

void CheckBand(const Band& band, engine::ReadContext& context) {
    if (band.low > band.high) {
        // The step adds "low" to the error's pointer for as long as it is in scope, so it must be
        // alive when Fail is called. With low 3 and high 2 the error ends in "/low: expected low
        // of at most high (2), got 3".
        engine::ReadContext::Step step(context, "low");
        context.Fail("low of at most high (" + std::to_string(band.high) + ")", engine::DocumentJson(band.low));
    }
}

// The ranges look at one field at a time, whereas the check needs both. A field left out keeps its
// fresh value of 0, so the check also compares against that.
const auto band = engine::RegisterComponent<Band>("test::Band")
                      .Field("low", &Band::low).Range(0, 10)
                      .Field("high", &Band::high).Range(0, 10)
                      .Check(CheckBand);
const auto wide = engine::RegisterComponent<WideBand>("test::WideBand").Base<Band>().Field("width", &WideBand::width).AtLeast(0);
// Band's rule and this one are separate: low 3 with high 2 passes the even test and can only be
// refused by Band, while low 1 with high 3 satisfies Band and fails here, as 3 % 2 is 1.
const auto even = engine::RegisterComponent<EvenBand>("test::EvenBand").Base<Band>().Check([](const EvenBand& b, engine::ReadContext& context) {
    if (b.high % 2 != 0) {
        engine::ReadContext::Step step(context, "high");
        context.Fail("an even high", engine::DocumentJson(b.high));
    }
});

// A derived component's document is refused for whatever its base's fields and rules refuse.
TEST(InheritedChecks, ADerivedDocumentRefusesWhatItsBaseRefuses) {
    struct Case {
        const char* component;
        const char* fields;
        const char* error;  // empty when the document loads
    };
    const Case cases[] = {
        {"test::Band", R"("low": 3, "high": 2)", "/objects/0/components/0/low: expected low of at most high (2), got 3"},
        {"test::WideBand", R"("low": 3, "high": 2)", "/objects/0/components/0/low: expected low of at most high (2), got 3"},
        {"test::WideBand", R"("low": 2, "high": 3, "width": 4)", ""},
        {"test::WideBand", R"("high": 11)", "/objects/0/components/0/high: expected a number from 0 to 10, got 11"},
        {"test::WideBand", R"("low": -1)", "/objects/0/components/0/low: expected a number from 0 to 10, got -1"},
        {"test::WideBand", R"("width": -0.5)", "/objects/0/components/0/width: expected a number of at least 0, got -0.5"},
        {"test::EvenBand", R"("low": 3, "high": 2)", "/objects/0/components/0/low: expected low of at most high (2), got 3"},
        {"test::EvenBand", R"("low": 1, "high": 3)", "/objects/0/components/0/high: expected an even high, got 3"},
        {"test::EvenBand", R"("low": 1, "high": 4)", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.component) + " " + c.fields);
        // A new world for each case keeps a refused scene from affecting the next one.
        TestWorld world;
        auto& documents = world.engine().scenes().documents();
        const std::string name = "Band" + std::to_string(++n);
        documents.AddScene(name, std::string(R"({"objects": [{"name": "Banded", "components": [{"component": ")") +
                                     c.component + "\", " + c.fields + "}]}]}");
        std::string error;
        try {
            auto staged = documents.Stage(name);
        } catch (const engine::DocumentError& e) {
            error = e.what();
        }
        // An empty expected error means the scene must load. Otherwise the file name goes in
        // front, so the second case expects a message starting with "scenes/Band2.json: ".
        EXPECT_EQ(error, *c.error ? "scenes/" + name + ".json: " + c.error : "");
    }
}

}  // namespace
