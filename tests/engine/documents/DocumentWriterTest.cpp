/*
 * Reads scene text into staged objects, writes those objects back as JSON and compares the result
 * with the canonical form. The fixture's Rewrite is that round trip, and the tests feed it
 * documents that spell out defaults, shuffle their members or give objects arbitrary ids. What
 * comes back depends on the objects alone: values equal to a fresh object's are dropped, members
 * follow a fixed order, and ids are made anew from object names. The last test writes its own
 * output a second time to show that canonical text is stable.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/documents/DocumentLibrary.h"
#include "engine/documents/DocumentWriter.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::DocumentJson;
using outpost::testing::TestWorld;

/// Fields whose fresh values are not all zero, and a reference that makes its target need an id.
class Written : public engine::Component {
public:
    int count = 0;
    float rate = 0.5f;
    bool enabled = true;
    std::string label = "none";
    engine::Handle<engine::GameObject> other;
};

// The order of these Field calls is the order in which the writer is expected to emit the fields,
// whatever order the document used.
const auto written = engine::RegisterComponent<Written>("test::Written")
                         .Field("count", &Written::count)
                         .Field("rate", &Written::rate)
                         .Field("enabled", &Written::enabled)
                         .Field("label", &Written::label)
                         .Field("other", &Written::other);

struct CanonicalWriter : ::testing::Test {
    TestWorld world;
    // Refers to the library owned by `world`, so it must be declared after it.
    engine::DocumentLibrary& documents = world.engine().scenes().documents();

    /// The scene document `text` read and written back in canonical form.
    DocumentJson Rewrite(const std::string& name, const std::string& text) {
        documents.AddScene(name, text);
        // `staged` owns the objects while `roots` holds bare pointers to them, so it has to live
        // until WriteScene has returned.
        engine::StagedScene staged = documents.Stage(name);
        std::vector<std::pair<const engine::GameObject*, bool>> roots;
        // The active flag is staged beside each root, not read from the object, so it is handed to
        // the writer as the second half of the pair.
        for (auto& [root, active] : staged.roots) roots.emplace_back(root.get(), active);
        return engine::DocumentWriter(documents).WriteScene(roots);
    }
};

TEST_F(CanonicalWriter, LeavesOutEveryValueThatEqualsWhatAFreshObjectHas) {
    const DocumentJson out = Rewrite("Defaults", R"({"objects": [
        {"name": "Plain", "tag": "Untagged", "layer": 0, "active": true, "position": [0, 0, 0],
         "rotation": [0, 0, 0], "scale": [1, 1, 1],
         "components": [{"component": "test::Written", "count": 0, "rate": 0.5, "enabled": true, "label": "none",
                         "other": null}],
         "children": []}]})");
    // The component entry stays although its fields are all dropped, since without it the object
    // would lose the component when read again.
    EXPECT_EQ(out, DocumentJson::parse(R"({"objects": [{"name": "Plain", "components": [{"component": "test::Written"}]}]})"))
        << out.dump();
}

TEST_F(CanonicalWriter, WritesEveryValueThatDiffersInTheFixedOrderOfMembersAndFields) {
    // The input lists its members in nearly reverse order, so the expected order cannot come from
    // copying the text. The rate of 0 and the empty label must be written, because the comparison
    // is with the fresh values 0.5 and "none", not with zero or empty.
    const DocumentJson out = Rewrite("Differs", R"({"objects": [
        {"children": [{"name": "Kid"}], "scale": [1, 2, 1], "rotation": [0, 90, 0], "position": [0, 0, 1e-3],
         "active": false, "layer": 31, "tag": "Player", "name": "Full",
         "components": [{"component": "test::Written", "label": "", "enabled": false, "rate": 0, "count": -1}]}]})");
    ASSERT_EQ(out.at("objects").size(), 1u);
    DocumentJson full = out.at("objects")[0];
    std::vector<std::string> members;
    for (auto it = full.begin(); it != full.end(); ++it) members.push_back(it.key());
    EXPECT_EQ(members, (std::vector<std::string>{"name", "tag", "layer", "active", "position", "rotation", "scale",
                                                  "components", "children"}));
    const DocumentJson rotation = full.at("rotation");
    // Three angles go in and a quaternion comes out: 90 degrees about y gives y = sin 45° and w =
    // cos 45°, both about 0.7071068, at indexes 1 and 3. These are compared with a tolerance and
    // then removed, so that the rest can be compared exactly.
    ASSERT_EQ(rotation.size(), 4u);
    EXPECT_NEAR(rotation[1].get<double>(), 0.7071068, 1e-6);
    EXPECT_NEAR(rotation[3].get<double>(), 0.7071068, 1e-6);
    full.erase("rotation");
    // Comparing the dumped text also fixes the member order and the number format: 1e-3 must come
    // back as 0.001, and a rate of zero as 0, not 0.0.
    EXPECT_EQ(full.dump(), DocumentJson::parse(R"(
        {"name": "Full", "tag": "Player", "layer": 31, "active": false, "position": [0, 0, 0.001], "scale": [1, 2, 1],
         "components": [{"component": "test::Written", "count": -1, "rate": 0, "enabled": false, "label": ""}],
         "children": [{"name": "Kid"}]})").dump());
}

// Only objects something refers to get an id, named after the object; a name taken before gets
// the first free number after it, counted in document order.
TEST_F(CanonicalWriter, NamesIdsAfterTheirObjectsAndNumbersTheDuplicates) {
    // The references run in another order than the objects, so numbering by first reference would
    // show. In document order the two root crates take "Crate" and "Crate 2". The child really
    // named "Crate 2" finds that taken and becomes "Crate 2 2", and the next "Crate" gets "Crate
    // 3". Nameless objects start from "object".
    const DocumentJson out = Rewrite("Ids", R"({"objects": [
        {"name": "Crate", "id": "a"},
        {"name": "Crate", "id": "b", "children": [{"name": "Crate 2", "id": "c"}, {"name": "Crate", "id": "d"}]},
        {"name": "", "id": "e"},
        {"name": "", "id": "f"},
        {"name": "Crate", "id": "unused"},
        {"name": "Pointer", "components": [
            {"component": "test::Written", "other": "d"}, {"component": "test::Written", "other": "c"},
            {"component": "test::Written", "other": "b"}, {"component": "test::Written", "other": "a"},
            {"component": "test::Written", "other": "f"}, {"component": "test::Written", "other": "e"}]}]})");
    const DocumentJson& objects = out.at("objects");
    EXPECT_EQ(objects[0].value("id", ""), "Crate");
    EXPECT_EQ(objects[1].value("id", ""), "Crate 2");
    EXPECT_EQ(objects[1]["children"][0].value("id", ""), "Crate 2 2");
    EXPECT_EQ(objects[1]["children"][1].value("id", ""), "Crate 3");
    EXPECT_EQ(objects[2].value("id", ""), "object");
    EXPECT_EQ(objects[3].value("id", ""), "object 2");
    EXPECT_FALSE(objects[4].contains("id")) << "nothing refers to it";
    // The references must have been rewritten along with the ids, so these follow the input's d,
    // c, b, a, f, e under the new names.
    std::vector<std::string> targets;
    for (const auto& component : objects[5]["components"]) targets.push_back(component.at("other"));
    EXPECT_EQ(targets, (std::vector<std::string>{"Crate 3", "Crate 2 2", "Crate 2", "Crate", "object 2", "object"}));

    // Read back, the ids still name the same objects.
    const std::string text = engine::DocumentWriter::Text(out);
    // Equality here means the new ids are a fixed point: naming the objects again from the same
    // names in the same order yields the same ids.
    EXPECT_EQ(Rewrite("Ids again", text), out);
}

}  // namespace
