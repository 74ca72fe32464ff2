/*
 * Exercises the path from JSON text to live game objects: scenes and templates are parsed,
 * checked, built into trees, woken, and in some tests written back to text. Component types are
 * registered while static objects are initialised, so documents can name them before a test runs.
 * The fixture fills the library with sample templates, and Load registers a scene, asks for it and
 * steps the frames in which it wakes and starts. Probes report their Awake and Start through the
 * shared journal pointer, which lets tests compare the order of waking. A refused document shows
 * up as a log message, while the previous scene stays active.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/FindObjects.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/documents/DocumentBuilder.h"
#include "engine/documents/DocumentLibrary.h"
#include "engine/documents/DocumentWriter.h"
#include "tests/support/TestWorld.h"
#include "tests/support/TempFolder.h"

namespace {

using outpost::testing::TestWorld;

// Points at the running fixture's log and is null outside a fixture's lifetime, so Probe has to
// check it before writing.
std::vector<std::string>* journal = nullptr;

/// Notes its label at Awake together with what its reference points at by then.
class Probe : public engine::Component {
public:
    std::string label;
    int value = 0;
    engine::Handle<engine::GameObject> other;
    engine::Handle<Probe> partner;
    // Documents give a template's name here; loading turns it into a pointer to the library's
    // prefab. The probe only borrows it.
    const engine::Prefab* spawn = nullptr;
    engine::Callbacks onPoke;
    int pokes = 0;

    void Awake() override {
        // Records the name of the object referred to, not its id: a probe labelled "a" whose other
        // has id "c" and name "C" writes "a.Awake->C". With no reference the arrow is left out, so
        // a missing link shows up in the order comparison as well.
        if (journal) journal->push_back(label + ".Awake" + (other ? "->" + other->name() : ""));
    }
    void Start() override {
        if (journal) journal->push_back(label + ".Start");
    }
    void Poke() { ++pokes; }
};

/// Runs before Probe in every phase.
class EarlyProbe : public Probe {};

// The strings are the names documents must use, and the misspelling cases below expect them word
// for word in error messages. Range makes a document with value 101 fail to load, while 0 to 100
// passes. Poke has to be registered as a method because onPoke entries name it by text.
const auto probe = engine::RegisterComponent<Probe>("test::Probe")
                       .Field("label", &Probe::label)
                       .Field("value", &Probe::value).Range(0, 100)
                       .Field("other", &Probe::other)
                       .Field("partner", &Probe::partner)
                       .Field("spawn", &Probe::spawn)
                       .Field("onPoke", &Probe::onPoke)
                       .Method("Poke", &Probe::Poke);
// Base brings in Probe's registered fields, which is why documents can set label or other on a
// test::EarlyProbe. It relies on Probe being registered first, which holds because objects in one
// source file are initialised from top to bottom. Order -1 puts its phases ahead of Probe's.
const auto earlyProbe = engine::RegisterComponent<EarlyProbe>("test::EarlyProbe").Base<Probe>().Order(-1);

// Members are built from top to bottom, so world must stay first: scenes and documents are
// references taken from it. Being references, they can't be bound again, so documents doesn't
// follow a later SetDocuments.
struct SceneDocuments : ::testing::Test {
    TestWorld world;
    engine::SceneManager& scenes = world.engine().scenes();
    engine::DocumentLibrary& documents = scenes.documents();
    std::vector<std::string> log;

    SceneDocuments() {
        journal = &log;
        // The id "lid" belongs to the template, so other links to the Lid of whichever copy is
        // made. Stack uses Crate twice without the two lids clashing.
        documents.AddTemplate("Crate", R"({"object": {"name": "Crate", "components": [
            {"component": "test::Probe", "label": "crate", "value": 1, "other": "lid"}],
            "children": [{"name": "Lid", "id": "lid", "position": [0, 1, 0],
                          "components": [{"component": "test::Probe", "label": "lid"}]}]}})");
        // Override keys are paths of names below the instance's root, so "Lid" means the Lid
        // inside Top. Top's lid ends up with label "top lid" and value 7, while Bottom's keeps
        // label "lid" and the default 0.
        documents.AddTemplate("Stack", R"({"object": {"name": "Stack", "children": [
            {"template": "Crate", "name": "Bottom"},
            {"template": "Crate", "name": "Top", "position": [0, 2, 0],
             "overrides": {"Lid": {"components": {"test::Probe": {"label": "top lid", "value": 7}}}}}]}})");
        // From here on the templates are broken on purpose. Adding them raises no error, because a
        // template's faults are reported when a scene uses it; otherwise tests that never touch
        // them would be disturbed too.
        documents.AddTemplate("Loop", R"({"object": {"children": [{"template": "Loop"}]}})");
        documents.AddTemplate("NumberName", R"({"object": {"name": 5}})");
        documents.AddTemplate("Misnamed", R"({"object": {"nmae": "x"}})");
        documents.AddTemplate("Based on itself", R"({"object": {"template": "Based on itself"}})");
        // Ping and Pong form a circle of two. Starting from Ping, the circle closes while Pong is
        // being read, so the error expected below names Pong.json and quotes "Ping".
        documents.AddTemplate("Ping", R"({"object": {"template": "Pong"}})");
        documents.AddTemplate("Pong", R"({"object": {"template": "Ping"}})");
        documents.AddTemplate("Orphan", R"({"object": {"template": "Barrel"}})");
        documents.AddTemplate("Bent crate", R"({"object": {"template": "Crate", "overrides": {"Knob": {"active": false}}}})");
        documents.AddTemplate("Odd crate", R"({"object": {"template": "Crate", "nmae": "x"}})");
    }
    // Runs before the members are destroyed, so the pointer is cleared while log still exists.
    // Since log is declared after world, it is destroyed first, and a probe reporting during the
    // world's teardown would otherwise write to a dead vector.
    ~SceneDocuments() override { journal = nullptr; }

    // Reports nothing itself when the document is bad: the failure goes to the world's log and the
    // earlier scene stays active. Callers have to check the active scene or the log.
    void Load(const std::string& name, const std::string& text) {
        documents.AddScene(name, text);
        scenes.LoadScene(name);
        world.StepFrames(2);  // loaded at the end of the first frame, started in the second
    }
    engine::GameObject* Find(const std::string& name) { return engine::GameObject::Find(name); }
    // Dereferences both lookups unchecked, so the name must belong to an active object carrying a
    // Probe. Inactive objects aren't found by Find, and a test whose load may fail should assert
    // on the scene first.
    Probe& ProbeOn(const std::string& name) { return *Find(name)->GetComponent<Probe>(); }
};

TEST_F(SceneDocuments, ASceneIsBuiltWholeBeforeAnythingWakesThenWakesInDocumentAndExecutionOrder) {
    // The expected journal follows from two rules: lower execution order first, then document
    // order with a parent before its children. C holds the EarlyProbe and so precedes A and B
    // although it is listed last. Off wakes nothing and leaves no entry.
    Load("Yard", R"({"objects": [
        {"name": "A", "tag": "Player", "layer": 3, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "components": [{"component": "test::Probe", "label": "a", "other": "c", "partner": "b"}],
         "children": [{"name": "B", "id": "b", "components": [{"component": "test::Probe", "label": "b"}]}]},
        {"name": "Off", "active": false, "components": [{"component": "test::Probe", "label": "off"}]},
        {"name": "C", "id": "c", "components": [{"component": "test::EarlyProbe", "label": "c", "other": "b"}]}]})");

    EXPECT_EQ(scenes.GetActiveScene().name(), "Yard");
    // A's Awake already sees C, which the document lists after it; C wakes first by its order.
    EXPECT_EQ(log, (std::vector<std::string>{"c.Awake->B", "a.Awake->C", "b.Awake", "c.Start", "a.Start", "b.Start"}));
    engine::GameObject& a = *Find("A");
    EXPECT_EQ(a.tag(), "Player");
    EXPECT_EQ(a.layer(), 3);
    EXPECT_EQ(a.transform().localPosition(), (engine::Vector3{1, 2, 3}));
    // Compared with a tolerance because the angles are converted to a rotation and back, which
    // needn't return exactly 90.
    EXPECT_NEAR(a.transform().localRotation().eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(a.transform().localScale(), (engine::Vector3{2, 2, 2}));
    EXPECT_EQ(ProbeOn("A").partner.get(), &ProbeOn("B"));
    // The four are a, b, off and c: passing true includes inactive objects, and asking for Probe
    // also finds the derived EarlyProbe.
    EXPECT_EQ(engine::FindObjectsOfType<Probe>(true).size(), 4u);
    EXPECT_EQ(Find("Off"), nullptr);  // inactive as its document says: built, not woken
}

// Documents are read without building a tree, yet a member named twice still counts once, at its
// first place with its last value, and text only the tree's parser takes still loads.
TEST_F(SceneDocuments, AMemberNamedTwiceCountsOnceWithItsLastValue) {
    // The leading bytes are a UTF-8 byte order mark, kept in an ordinary literal because a raw
    // string wouldn't interpret the escapes. The first "value" is text and would be refused as a
    // number, so loading proves that only the last one, 7, is applied. The position
    // 18446744073709551616 is 2 to the 64th, one more than an unsigned 64-bit integer holds, and
    // must arrive as a floating-point number.
    Load("Twice", "\xEF\xBB\xBF" R"({"objects": [
        {"name": "first", "name": "Kept", "components": [
            {"component": "test::Probe", "value": "not a number", "label": "x", "value": 7, "label": "kept"}]},
        {"name": "Big", "components": [{"component": "test::Probe", "value": 3.0}],
         "position": [18446744073709551616, 0, 0]}]})");
    // Asserts instead of expecting, because the lines below dereference objects that exist only if
    // the scene loaded. The last log line is printed to show why it didn't.
    ASSERT_EQ(scenes.GetActiveScene().name(), "Twice") << (world.log().empty() ? "" : world.log().back());
    EXPECT_EQ(Find("first"), nullptr);
    EXPECT_EQ(ProbeOn("Kept").value, 7);
    EXPECT_EQ(ProbeOn("Kept").label, "kept");
    EXPECT_EQ(ProbeOn("Big").value, 3);
    EXPECT_FLOAT_EQ(Find("Big")->transform().localPosition().x, 1.8446744e19f);
}

TEST_F(SceneDocuments, ATemplateKeepsItsRootsStoredPositionForCodeThatPlacesCopies) {
    // The prefab must expose the root's position for code that wants to add it to a spawn point.
    // Crate gives none, so its prefab reports the zero vector.
    documents.AddTemplate("Raised", R"({"object": {"name": "Raised", "position": [1, 1.5, -2]}})");
    Load("Yard", R"({"objects": [
        {"name": "Spawner", "components": [{"component": "test::Probe", "spawn": "Raised"}]},
        {"name": "Plain", "components": [{"component": "test::Probe", "spawn": "Crate"}]}]})");
    ASSERT_NE(ProbeOn("Spawner").spawn, nullptr);
    EXPECT_EQ(ProbeOn("Spawner").spawn->position, (engine::Vector3{1, 1.5f, -2}));
    EXPECT_EQ(ProbeOn("Plain").spawn->position, (engine::Vector3{}));
}

TEST_F(SceneDocuments, TemplatesNestAndTakeOverridesAtAnyDepthAndStayOneCachedPrefab) {
    // Overrides stack up in layers. The scene sets the value of Top's own probe from 1 to 3, while
    // Stack's earlier override of Top's lid, "top lid" and 7, must survive. "Bottom/Lid" reaches
    // two levels down from the instance's root.
    Load("Store", R"({"objects": [
        {"template": "Stack", "id": "stack", "position": [5, 0, 0],
         "overrides": {"Bottom/Lid": {"active": false}, "Top": {"components": {"test::Probe": {"value": 3}}}}},
        {"name": "Spawner", "components": [{"component": "test::Probe", "spawn": "Crate", "other": "stack",
          "onPoke": [{"target": "stack", "component": "engine::GameObject", "method": "SetActive", "argument": false}]}]},
        {"name": "Other spawner", "components": [{"component": "test::Probe", "spawn": "Crate"}]}]})");

    engine::GameObject& stack = *Find("Stack");
    EXPECT_EQ(stack.transform().localPosition(), (engine::Vector3{5, 0, 0}));
    // Children keep document order, so index 0 is Bottom and index 1 is Top.
    engine::GameObject& top = *stack.children()[1];
    EXPECT_EQ(top.name(), "Top");
    EXPECT_EQ(top.GetComponent<Probe>()->value, 3);
    EXPECT_EQ(top.children()[0]->GetComponent<Probe>()->label, "top lid");
    EXPECT_EQ(top.children()[0]->GetComponent<Probe>()->value, 7);
    EXPECT_FALSE(stack.children()[0]->children()[0]->activeSelf());
    // A reference inside a template points into its own instance.
    EXPECT_EQ(top.GetComponent<Probe>()->other.get(), top.children()[0].get());

    Probe& spawner = ProbeOn("Spawner");
    ASSERT_NE(spawner.spawn, nullptr);
    EXPECT_EQ(spawner.spawn, ProbeOn("Other spawner").spawn);  // one template, one Prefab: pools key by it
    engine::GameObject& copy = engine::Instantiate(*spawner.spawn);
    EXPECT_EQ(copy.name(), "Crate");
    // Instantiating must redirect the reference to the copy's own Lid; a plain copy of the handle
    // would still point into the prefab.
    EXPECT_EQ(copy.GetComponent<Probe>()->other.get(), copy.children()[0].get());
    // The entry names engine::GameObject as its component, so SetActive is called on the stack
    // object itself, with the stored argument false.
    spawner.onPoke.Invoke();
    EXPECT_FALSE(stack.activeSelf());
}

// A template based on another builds the other's tree, then changes it as an instance would.
TEST_F(SceneDocuments, ATemplateBasedOnAnotherBuildsWhatItsExpandedFormBuilds) {
    // The empty override key addresses the root, so the crate's probe gets value 9 but keeps label
    // "crate" and its link to the lid. Components and children listed here are appended after the
    // inherited ones, which gives Probe then EarlyProbe and Lid then Knob, as in the expanded
    // form.
    documents.AddTemplate("Big crate", R"({"object": {"template": "Crate", "name": "Big crate", "scale": [2, 2, 2],
        "overrides": {"": {"components": {"test::Probe": {"value": 9}}},
                      "Lid": {"position": [0, 3, 0], "components": {"test::Probe": {"label": "big lid"}}}},
        "components": [{"component": "test::EarlyProbe", "label": "extra", "other": "knob"}],
        "children": [{"name": "Knob", "id": "knob"}]}})");
    documents.AddTemplate("Expanded big crate", R"({"object": {"name": "Big crate", "scale": [2, 2, 2], "components": [
            {"component": "test::Probe", "label": "crate", "value": 9, "other": "lid"},
            {"component": "test::EarlyProbe", "label": "extra", "other": "knob"}],
        "children": [{"name": "Lid", "id": "lid", "position": [0, 3, 0],
                      "components": [{"component": "test::Probe", "label": "big lid"}]},
                     {"name": "Knob", "id": "knob"}]}})");
    // Two steps down, without a name of its own: named as the one it is based on.
    documents.AddTemplate("Plain big crate", R"({"object": {"template": "Big crate"}})");
    // Compares templates by instantiating them and writing the copy as text, so one string
    // comparison covers names, transforms, component order, fields and references. The name check
    // matters for "Plain big crate", which sets none and must inherit "Big crate" in both prefab
    // and copy.
    auto write = [&](const std::string& name) {
        engine::DocumentBuilder asker(documents, "test");
        const engine::Prefab& prefab = documents.Template(name, asker);
        engine::GameObject& copy = engine::Instantiate(prefab);
        EXPECT_EQ(copy.name(), prefab.name) << name;
        return engine::DocumentWriter::Text(engine::DocumentWriter(documents).WriteTemplate(copy));
    };
    const std::string expanded = write("Expanded big crate");
    EXPECT_EQ(write("Big crate"), expanded);
    EXPECT_EQ(write("Plain big crate"), expanded);
    EXPECT_NE(write("Crate"), expanded) << "the base is left as it is";

    Load("Yard", R"({"objects": [{"template": "Plain big crate", "name": "Placed", "overrides": {"Lid": {"active": false}}}]})");
    engine::GameObject& placed = *Find("Placed");
    // GetComponent returns the first match, here the inherited Probe, although the EarlyProbe
    // behind it is a Probe as well. Both references, one inherited and one added by "Big crate",
    // must land inside this placed instance even two templates away from where they were written.
    EXPECT_EQ(placed.GetComponent<Probe>()->other.get(), placed.children()[0].get());
    EXPECT_FALSE(placed.children()[0]->activeSelf());
    EXPECT_EQ(placed.GetComponent<EarlyProbe>()->other.get(), placed.children()[1].get());
}

TEST_F(SceneDocuments, ATemplateBasedOnAnotherKeepsItsActiveFlagUnlessItSetsOne) {
    documents.AddTemplate("Hidden", R"({"object": {"name": "Hidden", "active": false,
        "components": [{"component": "test::Probe", "label": "hidden"}]}})");
    documents.AddTemplate("Hidden too", R"({"object": {"template": "Hidden", "name": "Hidden too"}})");
    documents.AddTemplate("Shown", R"({"object": {"template": "Hidden too", "name": "Shown", "active": true}})");
    // "Hidden too" inherits false, the first Shown sets true, and the instance named Off sets
    // false again over Shown's true. One object wakes, and since no step changes the label, the
    // journal reads "hidden" for it.
    Load("Yard", R"({"objects": [{"template": "Hidden too"}, {"template": "Shown"}, {"template": "Shown", "name": "Off", "active": false}]})");
    EXPECT_EQ(Find("Hidden too"), nullptr);
    EXPECT_NE(Find("Shown"), nullptr);
    EXPECT_EQ(Find("Off"), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"hidden.Awake", "hidden.Start"}));
}

TEST_F(SceneDocuments, ABadDocumentIsRefusedWholeAndThePreviousSceneKeepsRunning) {
    // Loaded once and kept through all the cases, so a refusal that damaged the running scene
    // would also show in later ones.
    Load("Good", R"({"objects": [{"name": "Keeper", "components": [{"component": "test::Probe", "label": "keeper"}]}]})");
    // The error is the text after "couldn't be loaded: ": the file, the path to the faulty member,
    // what was expected and what was found.
    struct Case {
        const char* name;
        const char* text;
        const char* error;
    };
    // Paths count from zero and follow JSON Pointer: a slash inside a key becomes ~1, so
    // "Lid/Knob" reads Lid~1Knob, and an empty key leaves two slashes in a row. Faults inside a
    // template name the template's file, not the scene's. In Malformed, column 27 is the closing
    // bracket after the trailing comma. A suggestion appears only for a close name: "Crtae" gets
    // "Crate", while "Barrel" gets none.
    for (const Case& c : std::vector<Case>{
             {"Malformed", R"({"objects": [{"name": "x",]})", "scenes/Malformed.json: /: expected JSON, got a syntax error at line 1, column 27"},
             // Escaped as another kind of error and ended the game.
             {"NumberBeyondADouble", R"({"objects": [{"components": [{"component": "test::Probe", "value": 1e400}]}]})",
              "scenes/NumberBeyondADouble.json: /: expected JSON, got a number beyond the range of a double"},
             {"NoObjects", R"({"things": []})", "scenes/NoObjects.json: /: expected a scene {\"objects\": [...]}"},
             {"UnknownType", R"({"objects": [{"components": [{"component": "test::Nope"}]}]})",
              "scenes/UnknownType.json: /objects/0/components/0/component: expected a registered component type, got \"test::Nope\""},
             // A slip of a letter or two in a name gets the name meant, as a misspelt field does.
             {"MisspeltType", R"({"objects": [{"components": [{"component": "test::Prboe"}]}]})",
              "scenes/MisspeltType.json: /objects/0/components/0/component: expected a registered component type "
              "(is \"test::Probe\" meant?), got \"test::Prboe\""},
             {"TypeWithoutItsNamespace", R"({"objects": [{"components": [{"component": "Probe"}]}]})",
              "scenes/TypeWithoutItsNamespace.json: /objects/0/components/0/component: expected a registered component "
              "type (is \"test::Probe\" meant?), got \"Probe\""},
             {"MisspeltOverriddenType", R"({"objects": [{"template": "Crate", "overrides": {"": {"components": {"test::Probes": {}}}}}]})",
              "scenes/MisspeltOverriddenType.json: /objects/0/overrides//components/test::Probes: expected a registered "
              "component type (is \"test::Probe\" meant?), got \"test::Probes\""},
             {"MisspeltTemplate", R"({"objects": [{"template": "Crtae"}]})",
              "scenes/MisspeltTemplate.json: /objects/0/template: expected the name of a template in templates/ "
              "(is \"Crate\" meant?), got \"Crtae\""},
             {"Misspelt", R"({"objects": [{"components": [{"component": "test::Probe", "lable": "x"}]}]})",
              "scenes/Misspelt.json: /objects/0/components/0/lable: expected a field of test::Probe (is \"label\" meant?), got \"lable\""},
             {"WrongKind", R"({"objects": [{}, {}, {}, {"components": [{"component": "test::Probe"}, {"component": "test::Probe", "value": "abc"}]}]})",
              "scenes/WrongKind.json: /objects/3/components/1/value: expected a number, got \"abc\""},
             {"OutOfRange", R"({"objects": [{"components": [{"component": "test::Probe", "value": 101}]}]})",
              "scenes/OutOfRange.json: /objects/0/components/0/value: expected a number from 0 to 100, got 101"},
             {"Dangling", R"({"objects": [{"components": [{"component": "test::Probe", "other": "ghost"}]}]})",
              "scenes/Dangling.json: /objects/0/components/0/other: expected the id of an object in this document, got \"ghost\""},
             {"WrongTarget", R"({"objects": [{"id": "plain"}, {"components": [{"component": "test::Probe", "partner": "plain"}]}]})",
              "scenes/WrongTarget.json: /objects/1/components/0/partner: expected an object with a test::Probe, got \"plain\""},
             {"SelfIncluding", R"({"objects": [{"template": "Loop"}]})",
              "templates/Loop.json: /object/children/0/template: expected a template that does not include itself, got \"Loop\""},
             {"NoTemplate", R"({"objects": [{"template": "Barrel"}]})",
              "scenes/NoTemplate.json: /objects/0/template: expected the name of a template in templates/, got \"Barrel\""},
             {"DuplicateIds", R"({"objects": [{"id": "twin"}, {"children": [{"id": "twin"}]}]})",
              "scenes/DuplicateIds.json: /objects/1/children/0/id: expected an id not used before in this document, got \"twin\""},
             {"BadOverride", R"({"objects": [{"template": "Crate", "overrides": {"Lid/Knob": {"active": false}}}]})",
              "scenes/BadOverride.json: /objects/0/overrides/Lid~1Knob: expected the path of an object in template Crate, got \"Lid/Knob\""},
             {"TemplateNamedByNumber", R"({"objects": [{"template": "NumberName"}]})",
              "templates/NumberName.json: /object/name: expected a text, got 5"},
             {"TemplateRootMisspelt", R"({"objects": [{"template": "Misnamed"}]})",
              "templates/Misnamed.json: /object/nmae: expected a member of an object (name, id, tag, layer, active, position, "
              "rotation, scale, components, children, template), got \"nmae\""},
             {"BasedOnItself", R"({"objects": [{"template": "Based on itself"}]})",
              "templates/Based on itself.json: /object/template: expected a template that does not include itself, got \"Based on itself\""},
             {"BasedInACircle", R"({"objects": [{"template": "Ping"}]})",
              "templates/Pong.json: /object/template: expected a template that does not include itself, got \"Ping\""},
             {"BasedOnNothing", R"({"objects": [{"template": "Orphan"}]})",
              "templates/Orphan.json: /object/template: expected the name of a template in templates/, got \"Barrel\""},
             {"BasedWithABadOverride", R"({"objects": [{"template": "Bent crate"}]})",
              "templates/Bent crate.json: /object/overrides/Knob: expected the path of an object in template Crate, got \"Knob\""},
             {"BasedWithAnUnknownMember", R"({"objects": [{"template": "Odd crate"}]})",
              "templates/Odd crate.json: /object/nmae: expected a member of a template instance (template, overrides, name, id, "
              "tag, layer, active, position, rotation, scale, components, children), got \"nmae\""},
             {"UnknownMember", R"({"objects": [{"nmae": "x"}]})",
              "scenes/UnknownMember.json: /objects/0/nmae: expected a member of an object (name, id, tag, layer, active, position, rotation, scale, components, children, template), got \"nmae\""},
         }) {
        // Both logs are emptied for each case, so neither the keeper's own Awake nor a message
        // from an earlier case can affect the checks.
        log.clear();
        world.ClearLog();
        Load(c.name, c.text);
        EXPECT_TRUE(world.Logged(std::string("Scene '") + c.name + "' couldn't be loaded: " + c.error)) << c.name << "\n"
                                                                                                         << (world.log().empty() ? "" : world.log().back());
        EXPECT_EQ(scenes.GetActiveScene().name(), "Good") << c.name;
        EXPECT_NE(Find("Keeper"), nullptr) << c.name;
        // Inactive objects are counted too, so a leftover from a half-built scene would raise the
        // number above the keeper's one probe.
        EXPECT_EQ(engine::FindObjectsOfType<Probe>(true).size(), 1u) << c.name;
        EXPECT_TRUE(log.empty()) << c.name << ": something of the refused scene woke";
    }
}

TEST_F(SceneDocuments, WritingALoadedSceneAndReadingItBackGivesTheSameText) {
    const std::string text = R"({"objects": [
        {"template": "Stack", "id": "stack", "overrides": {"Top/Lid": {"active": false}}},
        {"name": "Off", "active": false, "layer": 2, "components": [{"component": "test::EarlyProbe", "label": "x",
          "partner": "keeper", "onPoke": [{"target": "keeper", "component": "test::Probe", "method": "Poke"}]}]},
        {"name": "Keeper", "id": "keeper", "rotation": [0, 45, 0],
         "components": [{"component": "test::Probe", "spawn": "Crate", "other": "stack"}]}]})";
    // Stages the document instead of loading it, so the writer sees the tree as built. Active
    // flags come beside the roots and are passed on separately, which is how Off stays inactive in
    // the text. The raw pointers are borrowed from staged, which must live until the text is made.
    auto write = [&](const std::string& name, const std::string& document) {
        documents.AddScene(name, document);
        engine::StagedScene staged = documents.Stage(name);
        std::vector<std::pair<const engine::GameObject*, bool>> roots;
        for (auto& [root, active] : staged.roots) roots.emplace_back(root.get(), active);
        return engine::DocumentWriter::Text(engine::DocumentWriter(documents).WriteScene(roots));
    };
    const std::string first = write("RoundTrip", text);
    const std::string second = write("RoundTrip2", first);
    // Compares the first output with the second, not with the input, because writing may change
    // the form: the id "keeper" comes back as "Keeper", after the object's name. What must hold is
    // that a written document reads back to itself.
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find(R"("id": "Keeper")"), std::string::npos) << first;
    EXPECT_NE(first.find(R"("spawn": "Crate")"), std::string::npos) << first;
    EXPECT_EQ(first.find("label\": \"\""), std::string::npos) << "defaults are left out";
}

TEST_F(SceneDocuments, AnInstantiatedTemplateWritesBackToATemplateThatMakesTheSameTree) {
    auto write = [&](const std::string& name) {
        engine::DocumentBuilder asker(documents, "test");
        engine::GameObject& copy = engine::Instantiate(documents.Template(name, asker));
        return engine::DocumentWriter::Text(engine::DocumentWriter(documents).WriteTemplate(copy));
    };
    const std::string first = write("Stack");
    // Registered under a new name so that the second pass really reads the written text and not
    // the original Stack. The label check below confirms that Stack's override of the top lid made
    // it into that text.
    documents.AddTemplate("Stack again", first);
    EXPECT_EQ(write("Stack again"), first);
    EXPECT_NE(first.find(R"("label": "top lid")"), std::string::npos) << first;
}

// Scene names also come from saved games, template names from documents: neither may reach a
// file outside its folder.
TEST_F(SceneDocuments, NamesThatClimbOutOfTheirFolderNameNoDocument) {
    // Declared first because root refers to its path, so the folder has to outlive the uses below.
    const outpost::testing::TempFolder folder("outpost-docs");
    const std::filesystem::path& root = folder.path;
    const std::filesystem::path assets = root / "assets";
    std::filesystem::create_directories(assets / "scenes");
    std::filesystem::create_directories(assets / "templates");
    const char* scene = R"({"objects": [{"name": "Outsider"}]})";
    // Outside.json and Beside.json really exist where "../../Outside" and "../Beside" lead from
    // the scenes folder. A refusal therefore can't come from a missing file. The unnamed streams
    // close at the end of their statements, so the contents are on disk before the library looks.
    std::ofstream(root / "Outside.json") << scene;
    std::ofstream(assets / "Beside.json") << scene;
    std::ofstream(assets / "scenes" / "Inside.json") << scene;
    std::ofstream(assets / "scenes" / "Climber.json") << R"({"objects": [{"template": "../../Outside"}]})";
    // Swaps the fixture's library for one that reads from disk, so the rest of the test goes
    // through scenes and no longer uses documents.
    scenes.SetDocuments(std::make_unique<engine::DocumentLibrary>(assets));

    // Shows that the folder is being read, without which the refusals below would prove nothing.
    EXPECT_TRUE(scenes.HasScene("Inside"));
    for (const char* name : {"../Beside", "../../Outside", "..", "/Inside", "sub\\..\\..\\Beside", ".hidden"})
        EXPECT_FALSE(scenes.HasScene(name)) << name;

    world.ClearLog();
    // Climber itself is a proper scene name; the climbing name sits in its template member. It
    // must be refused like any unknown template, and the scene with it, so Outsider never appears.
    scenes.LoadScene("Climber");
    world.StepFrames(2);
    EXPECT_TRUE(world.Logged("Scene 'Climber' couldn't be loaded: scenes/Climber.json: /objects/0/template: expected the name "
                             "of a template in templates/, got \"../../Outside\""))
        << (world.log().empty() ? "" : world.log().back());
    EXPECT_EQ(Find("Outsider"), nullptr);
}

}  // namespace
