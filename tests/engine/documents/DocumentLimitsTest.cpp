/*
 * Builds documents that sit exactly on a limit or one step past it, and checks that the first
 * loads and the second is refused with an error naming the place. The helpers generate nested JSON
 * text, and the fixture stages it as a scene or loads it as a chain of templates, turning a thrown
 * DocumentError into a string where empty means success. JSON depth, object depth, template chain
 * length and numeric counts are tested apart, with inputs sized so that the limit under test is
 * the one that is hit. Sizes far past a limit check that refusal does not depend on being close to
 * it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/documents/DocumentBuilder.h"
#include "engine/documents/DocumentError.h"
#include "engine/documents/DocumentLibrary.h"
#include "engine/documents/DocumentLimits.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::DocumentLimits;
using outpost::testing::TestWorld;

/// Names a template by field, so a template can load another without including it.
class Spawner : public engine::Component {
public:
    const engine::Prefab* spawn = nullptr;
};
// Registration runs while the program's globals are initialised, so the name is known before a
// test loads a document that uses it.
const auto spawner = engine::RegisterComponent<Spawner>("test::LimitSpawner").Field("spawn", &Spawner::spawn);

std::string Repeat(const std::string& part, std::size_t times) {
    std::string out;
    out.reserve(part.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += part;
    return out;
}

// One object with `levels` of objects below and including it, each the only child of the last.
std::string Tower(std::size_t levels, const std::string& innermost = R"({"name": "top"})") {
    // `levels` must be at least 1, because levels - 1 is unsigned and would wrap around at 0.
    // Tower(2) gives {"name": "floor", "children": [{"name": "top"}]}, and a custom `innermost`
    // counts as the last level.
    return Repeat(R"({"name": "floor", "children": [)", levels - 1) + innermost + Repeat("]}", levels - 1);
}

// The JSON depth of {"objects": [tower]} is 2 levels per object plus the scene's own one.
std::string Scene(const std::string& object) { return R"({"objects": [)" + object + "]}"; }

struct Limits : ::testing::Test {
    TestWorld world;
    // Initialised through Fresh(), which reads `world`, so it has to stay declared after it. The
    // tests go through this library and not the world's own, which lets a test replace it halfway.
    std::unique_ptr<engine::DocumentLibrary> documents = Fresh();
    engine::DocumentLibrary& library() { return *documents; }

    std::unique_ptr<engine::DocumentLibrary> Fresh() {
        return std::make_unique<engine::DocumentLibrary>(world.engine().scenes().documents().folder());
    }

    // The error of staging `text`, or empty when it builds.
    std::string StageError(const std::string& text) {
        // Successive calls reuse the name "Deep", so a case depends on the newly added text being
        // the one that is staged. The fixed name also keeps the file part of expected errors
        // constant.
        library().AddScene("Deep", text);
        try {
            (void)library().Stage("Deep");
        } catch (const engine::DocumentError& e) {
            return e.what();
        }
        return "";
    }
    // The error of loading template "T0" after adding `templates` as T0, T1, ...
    std::string TemplateError(const std::vector<std::string>& templates) {
        // The whole chain is added before T0 is loaded, since each template may name the next one
        // and the names are looked up during the load.
        for (std::size_t i = 0; i < templates.size(); ++i) library().AddTemplate("T" + std::to_string(i), templates[i]);
        // Template() needs a document on whose behalf it loads. Errors inside the chain still name
        // the template's own file, not this one.
        engine::DocumentBuilder asker(library(), "scenes/asker.json");
        try {
            (void)library().Template("T0", asker);
        } catch (const engine::DocumentError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(Limits, ASceneNestedPastTheJsonDepthIsRefusedAtTheBracketThatGoesPastIt) {
    static_assert(DocumentLimits::kMaxJsonDepth == 64);
    // Cut off before the column, which is checked only where it is easy to work out. In the list
    // case {"objects": [ takes 13 characters and opens 2 levels, so the 63rd further bracket is
    // level 65 and stands at column 13 + 63 = 76.
    const std::string tooDeep = "scenes/Deep.json: /: expected JSON nested at most 64 levels deep, got deeper at line 1, column ";
    struct Case {
        const char* what;
        std::string text;
        std::string error;  // a prefix; empty: the scene builds
    };
    // The position's list adds one level inside the innermost object: 31 objects reach 2 * 31 + 1
    // = 63, and the list makes it 64, the last depth allowed.
    const std::string position = R"({"name": "top", "position": [0, 0, 0]})";
    for (const Case& c : std::vector<Case>{
             {"31 objects and a position: 64 levels", Scene(Tower(31, position)), ""},
             {"32 objects: 65 levels", Scene(Tower(32)), tooDeep},
             {"brackets inside texts do not count", Scene(Tower(31, R"({"name": "[[[[{{{{\"[[[["})")), ""},
             {"100,000 levels of lists", R"({"objects": [)" + Repeat("[", 100000) + Repeat("]", 100000) + "]}", tooDeep + "76"},
             {"25,000 levels of objects", Scene(Tower(25000)), tooDeep},
         }) {
        const std::string error = StageError(c.text);
        if (c.error.empty()) {
            EXPECT_EQ(error, "") << c.what;
        } else {
            // Compares only as many characters as the expected prefix has, and prints the full
            // error if they differ.
            EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.what << ": " << error;
        }
    }
}

TEST_F(Limits, ObjectsNestPastTheObjectDepthOnlyThroughTemplatesAndAreRefusedThere) {
    static_assert(DocumentLimits::kMaxObjectDepth == 32);
    // A template 16 objects tall, placed on the top of towers of other heights.
    library().AddTemplate("Tall", R"({"object": )" + Tower(16) + "}");
    struct Case {
        // The instance and the root of "Tall" are one object, so the total is below + 16 - 1: 17
        // gives 32 and passes, 18 gives 33 and is refused. The scene's JSON is then only 2 * 18 +
        // 1 = 37 levels deep, so the JSON limit stays out of the way.
        std::size_t below;  // objects of the scene below and including the instance
        bool refused;
    };
    for (const Case& c : {Case{17, false}, Case{18, true}}) {
        const std::string error = StageError(Scene(Tower(c.below, R"({"template": "Tall"})")));
        if (!c.refused) {
            EXPECT_EQ(error, "") << c.below;
            continue;
        }
        // Searches for the end of the pointer and the message, leaving open the file and the path
        // that leads to the instance.
        EXPECT_NE(error.find("/template: expected objects nested at most 32 levels deep (template instances included), got deeper"),
                  std::string::npos)
            << c.below << ": " << error;
    }
}

TEST_F(Limits, TemplatesBasedOnOneAnotherPastTheChainLimitAreRefusedNamingTheChain) {
    static_assert(DocumentLimits::kMaxTemplateChain == 16);
    struct Case {
        const char* what;
        std::size_t length;
        bool byField;  // the next template is named by a field, not placed
    };
    for (const Case& c : std::vector<Case>{{"16 placed", 16, false},
                                           {"17 placed", 17, false},
                                           {"17 named by fields", 17, true},
                                           {"10,000 placed", 10000, false}}) {
        // The cases reuse the names T0, T1 and so on with other contents, so each starts from a
        // library that holds none of the earlier ones.
        documents = Fresh();
        std::vector<std::string> templates;
        // Stops one short of the length, because the last template names no other and ends the
        // chain. Placing 17 templates nests only 17 objects, well under the object limit of 32, so
        // only the chain limit can refuse.
        for (std::size_t i = 0; i + 1 < c.length; ++i) {
            const std::string next = "T" + std::to_string(i + 1);
            templates.push_back(c.byField ? R"({"object": {"components": [{"component": "test::LimitSpawner", "spawn": ")" + next + R"("}]}})"
                                          : R"({"object": {"children": [{"template": ")" + next + R"("}]}})");
        }
        templates.push_back(R"({"object": {"name": "last"}})");
        const std::string error = TemplateError(templates);
        if (c.length <= 16) {
            EXPECT_EQ(error, "") << c.what;
            continue;
        }
        // The refusal belongs to the reference that would load the 17th template, which is the one
        // in T15 naming T16. The load stops there, so a chain of 10,000 gives the same message as
        // one of 17.
        const std::string pointer = c.byField ? "/object/components/0/spawn" : "/object/children/0/template";
        EXPECT_EQ(error, "templates/T15.json: " + pointer +
                             ": expected templates based on one another at most 16 deep, got T0 > T1 > T2 > T3 > T4 > T5 > T6 > T7 > "
                             "T8 > T9 > T10 > T11 > T12 > T13 > T14 > T15 > T16")
            << c.what;
    }
}

// Each of these made as many things as it said (particles, a glyph texture) when the game ran.
TEST_F(Limits, CountsADocumentSetsStopAtTheirDeclaredMaximum) {
    struct Case {
        const char* component;
        const char* field;
        std::string range;
        int last;  // the largest value accepted
    };
    for (const Case& c : std::vector<Case>{{"engine::ParticleSystem", "maxParticles", "0 to 10000", 10000},
                                           {"engine::ParticleSystem", "emissionRate", "0 to 10000", 10000},
                                           {"engine::Text", "fontSize", "1 to 1000", 1000}}) {
        // For fontSize and 1001 the scene is {"objects": [{"components": [{"component":
        // "engine::Text", "fontSize": 1001}]}]}, which must be refused while 1000 builds.
        const auto scene = [&](int value) {
            return Scene(std::string(R"({"components": [{"component": ")") + c.component + R"(", ")" + c.field +
                         R"(": )" + std::to_string(value) + "}]}");
        };
        EXPECT_EQ(StageError(scene(c.last)), "") << c.field;
        EXPECT_EQ(StageError(scene(c.last + 1)), std::string("scenes/Deep.json: /objects/0/components/0/") + c.field +
                                                     ": expected a number from " + c.range + ", got " + std::to_string(c.last + 1))
            << c.field;
    }
}

}  // namespace
