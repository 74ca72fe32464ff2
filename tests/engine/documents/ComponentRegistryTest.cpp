/*
 * Checks how registered component types are read from JSON and written back, with the exact text
 * of the errors. The constants near the top register the test types by name before any test runs.
 * Document serves as context for both directions, and the Registry fixture reads members into one
 * component with it. References to objects are only queued while fields are read, so a read is
 * complete once ResolveAll has run. The last test uses registries of its own to provoke clashes.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/documents/ComponentRegistry.h"
#include "engine/documents/DocumentError.h"
#include "engine/documents/EnumRegistration.h"
#include "engine/documents/RecordRegistration.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::DocumentJson;
using outpost::testing::TestWorld;

// The values leave a gap, so 2 is an int that names no enumerator. Documents use the names, and a
// number is refused.
enum class Kind { Small = 0, Large = 4 };

// Used both as a single field and as a list item, which lets the tests follow error pointers
// through nested records.
struct Reward {
    int amount = 0;
    Kind kind = Kind::Small;
    const engine::Prefab* pickup = nullptr;
};

/// One field of every kind the engine knows.
class Everything : public engine::Component {
public:
    bool flag = false;
    int count = 0;
    std::uint8_t small = 0;
    float rate = 0.5f;
    double precise = 0;
    std::string label;
    Kind kind = Kind::Small;
    engine::Vector3 offset;
    engine::Quaternion turn;
    engine::Color tint;
    Reward reward;
    std::vector<Reward> rewards;
    std::vector<int> scores;
    std::map<Kind, std::string> names;
    std::map<int, float> weights;
    // Documents give an object's id for both handles. `target` takes the object itself, while
    // `peer` takes the Everything component found on it and fails if there is none.
    engine::Handle<engine::GameObject> target;
    engine::Handle<Everything> peer;
    const engine::Prefab* pickup = nullptr;
    // Points at a channel that belongs to the engine's assets and is found by name; the component
    // does not own it.
    engine::EventChannel<int>* Changed = nullptr;
    engine::Callbacks onDone;

    // `calls` and `lastArgument` are not registered as fields, so they never show up in written
    // documents. The tests use them to see which bound methods ran.
    int calls = 0;
    int lastArgument = 0;
    void Ping() { ++calls; }
    // Adds the amount rather than 1, so the total tells how often and with what value the method
    // was called.
    void Add(int amount) { lastArgument = amount, calls += amount; }
    // A const method with a result, registered like the others: a bound call has to accept it and
    // drop what it returns.
    int Peek() const { return calls; }
};

/// Takes over Everything's fields and adds one.
class More : public Everything {
public:
    int extra = 0;
};

// The order of these values is the order in which errors list them, as in "one of Small or Large".
const auto kinds = engine::RegisterEnum<Kind>("test::Kind").Value("Small", Kind::Small).Value("Large", Kind::Large);
// A limit such as Range applies to the field named just before it, here `amount`.
const auto rewardRecord = engine::RegisterRecord<Reward>("test::Reward")
                              .Field("amount", &Reward::amount).Range(0, 1000)
                              .Field("kind", &Reward::kind)
                              .Field("pickup", &Reward::pickup);
// Limits follow the field they belong to. MaxItems counts characters for `label` and entries for
// `rewards`, and Range on `scores` tests each number in the list. The names are the keys used in
// documents, so changing one breaks the JSON in these tests. The order 3 at the end is checked
// again on the derived type.
const auto everything = engine::RegisterComponent<Everything>("test::Everything")
                            .Field("flag", &Everything::flag)
                            .Field("count", &Everything::count).AtLeast(0)
                            .Field("small", &Everything::small)
                            .Field("rate", &Everything::rate)
                            .Field("precise", &Everything::precise)
                            .Field("label", &Everything::label).MaxItems(8)
                            .Field("kind", &Everything::kind)
                            .Field("offset", &Everything::offset)
                            .Field("turn", &Everything::turn)
                            .Field("tint", &Everything::tint)
                            .Field("reward", &Everything::reward)
                            .Field("rewards", &Everything::rewards).MaxItems(2)
                            .Field("scores", &Everything::scores).Range(-5, 5)
                            .Field("names", &Everything::names)
                            .Field("weights", &Everything::weights)
                            .Field("target", &Everything::target)
                            .Field("peer", &Everything::peer)
                            .Field("pickup", &Everything::pickup)
                            .Field("Changed", &Everything::Changed)
                            .Field("onDone", &Everything::onDone)
                            .Method("Ping", &Everything::Ping)
                            .Method("Add", &Everything::Add)
                            .Method("Peek", &Everything::Peek)
                            .Order(3);
// Namespace-scope constants in one source file are initialised from top to bottom, so Everything
// is registered by the time it is named as the base here.
const auto more = engine::RegisterComponent<More>("test::More").Base<Everything>().Field("extra", &More::extra);

/// A document of named objects and one template, for reading fields outside a scene file.
class Document final : public engine::ReadContext, public engine::WriteContext {
public:
    // Keeps only a reference, so the engine must outlive the document.
    explicit Document(engine::Engine& engine) : engine_(engine) {}

    std::map<std::string, engine::GameObject*> objects;
    // Tests compare against the address of this member, so Template has to hand out this very
    // object and not a copy.
    engine::Prefab crate{"Crate", {}};

    const std::string& file() const override { return file_; }
    engine::Assets& assets() override { return engine_.assets(); }
    const engine::Prefab& Template(std::string_view name) override {
        if (name != "Crate") Fail("the name of a template", DocumentJson(name));
        return crate;
    }
    void Refer(std::string id, std::string what, std::function<bool(engine::GameObject&)> resolve) override {
        // The pointer to the current place is stored now, because by the time the reference is
        // resolved the reader has moved on and could no longer say where it stood.
        pending_.push_back({std::move(id), std::move(what), pointer(), std::move(resolve)});
    }
    void ResolveAll() {
        // The list is moved out first, so a resolver that calls Refer adds to a fresh list instead
        // of disturbing the loop. The explicit clear is needed because a moved-from vector has no
        // guaranteed content.
        auto pending = std::move(pending_);
        pending_.clear();
        for (auto& p : pending) {
            auto it = objects.find(p.id);
            // An unknown id and an object the resolver turns down give the same message, built
            // from `what`. The first failure ends the loop, and the references after it are
            // dropped.
            if (it == objects.end() || !p.resolve(*it->second)) throw engine::DocumentError(file_, p.pointer, "expected " + p.what);
        }
    }
    DocumentJson IdOf(const engine::GameObject* object) override {
        // Looks up the id by address, since the map is keyed the other way round. An object that
        // is not in the map is written as JSON null.
        for (auto& [id, o] : objects) {
            if (o == object) return id;
        }
        return nullptr;
    }
    DocumentJson TemplateName(const engine::Prefab* prefab) override {
        return prefab ? DocumentJson(prefab->name) : DocumentJson();
    }

private:
    struct Pending {
        std::string id, what, pointer;
        std::function<bool(engine::GameObject&)> resolve;
    };
    engine::Engine& engine_;
    std::string file_ = "scenes/Test.json";
    std::vector<Pending> pending_;
};

struct Registry : ::testing::Test {
    // The order of these members matters: the document takes the engine from the world, and the
    // component is added to the holder.
    TestWorld world;
    Document document{world.engine()};
    const engine::TypeDescription& type = *engine::ComponentRegistry::Global().Find("test::Everything");
    engine::GameObject& holder = engine::GameObject::Create("holder");
    Everything& component = holder.AddComponent<Everything>();

    Registry() {
        // Only "holder" carries an Everything. "other" stays without one, which is what makes it a
        // wrong target for `peer` in the error cases.
        document.objects["holder"] = &holder;
        document.objects["other"] = &engine::GameObject::Create("other");
    }
    /// Reads `members` into the component and resolves its references.
    void Read(const DocumentJson& members) {
        // ReadFields sets plain values and queues references; the handles and callback targets
        // depend on the second call. Errors about object ids therefore come only from ResolveAll.
        type.ReadFields(&component, members, document);
        document.ResolveAll();
    }
    /// The error reading `members` gives, or "" when it reads.
    std::string ErrorOf(const DocumentJson& members) {
        try {
            Read(members);
        } catch (const engine::DocumentError& e) {
            // Only document errors are turned into text. Another kind of exception would escape
            // and fail the test.
            return e.what();
        }
        return "";
    }
};

TEST_F(Registry, ReadsEveryKindAndWritesItBackInTheSameForm) {
    // The values differ from the defaults of a fresh component, because a member left at its
    // default would be missing from the written form and break the final comparison.
    const auto members = DocumentJson::parse(R"({
        "flag": true, "count": 12, "small": 200, "rate": 0.1, "precise": 0.123456789012, "label": "north",
        "kind": "Large", "offset": [1, -2.5, 3], "turn": [0, 0.7071068, 0, 0.7071068], "tint": [1, 0.5, 0.25, 1],
        "reward": {"amount": 5, "kind": "Large", "pickup": "Crate"},
        "rewards": [{"amount": 1}, {"kind": "Large"}], "scores": [-5, 0, 5],
        "names": {"Small": "s", "Large": "l"}, "weights": {"-1": 0.5, "7": 2},
        "target": "other", "peer": "holder", "pickup": "Crate", "Changed": "CountChanged",
        "onDone": [{"target": "holder", "component": "test::Everything", "method": "Add", "argument": 4},
                   {"target": "other", "component": "engine::GameObject", "method": "SetActive", "argument": false}]
    })");
    Read(members);

    EXPECT_TRUE(component.flag);
    EXPECT_EQ(component.small, 200);
    EXPECT_FLOAT_EQ(component.rate, 0.1f);
    EXPECT_EQ(component.kind, Kind::Large);
    EXPECT_EQ(component.offset, (engine::Vector3{1, -2.5f, 3}));
    // Compares addresses: the field must point at the document's own template.
    EXPECT_EQ(component.reward.pickup, &document.crate);
    EXPECT_EQ(component.rewards[1].kind, Kind::Large);
    EXPECT_EQ(component.names.at(Kind::Small), "s");
    EXPECT_FLOAT_EQ(component.weights.at(-1), 0.5f);
    EXPECT_EQ(component.target.get(), document.objects["other"]);
    // The document says "holder", an object id, and the handle ends up at the component on that
    // object.
    EXPECT_EQ(component.peer.get(), &component);
    EXPECT_EQ(component.Changed, &world.engine().assets().Get<engine::EventChannel<int>>("CountChanged"));
    // Covers the fields not checked one by one above. It also requires the items of `rewards` to
    // leave out their default members, and the float 0.1 to be written as 0.1.
    EXPECT_EQ(type.WriteFields(&component, document), members);
}

TEST_F(Registry, WritesOnlyWhatDiffersFromAFreshComponent) {
    Read(DocumentJson::parse(R"({"count": 3, "rate": 0.5})"));
    // `rate` was given in the document, but 0.5 is also its default, so it is left out. What
    // counts is the value, not whether it was read.
    EXPECT_EQ(type.WriteFields(&component, document), DocumentJson::parse(R"({"count": 3})"));
}

TEST_F(Registry, RecordMembersLeftOutKeepTheirValue) {
    Read(DocumentJson::parse(R"({"reward": {"amount": 5, "kind": "Large"}})"));
    // Reads into the same component a second time. A record is filled in place, so `kind` must
    // still hold Large from the first read and not fall back to Small.
    Read(DocumentJson::parse(R"({"reward": {"amount": 9}})"));
    EXPECT_EQ(component.reward.amount, 9);
    EXPECT_EQ(component.reward.kind, Kind::Large);
}

TEST_F(Registry, ABadValueIsRefusedWithItsPointerAndWhatWasExpected) {
    struct Case {
        const char* members;
        const char* error;
    };
    const std::string at = "scenes/Test.json: ";
    // The pointer must lead to the innermost faulty value, such as /rewards/1/amount for the
    // second item. Errors for object ids have no "got" part, since they are raised later in
    // ResolveAll. A near miss like "amont" earns a suggestion, while "missing" resembles no field
    // and gets none.
    for (const Case& c : std::vector<Case>{
             {R"({"count": "abc"})", "/count: expected a number, got \"abc\""},
             {R"({"count": 1.5})", "/count: expected a whole number from -2147483648 to 2147483647, got 1.5"},
             {R"({"count": 3000000000})", "/count: expected a whole number from -2147483648 to 2147483647, got 3000000000"},
             {R"({"count": -1})", "/count: expected a number of at least 0, got -1"},
             {R"({"small": 256})", "/small: expected a whole number from 0 to 255, got 256"},
             {R"({"flag": 1})", "/flag: expected true or false, got 1"},
             {R"({"kind": "Huge"})", "/kind: expected one of Small or Large, got \"Huge\""},
             {R"({"kind": 2})", "/kind: expected one of Small or Large, got 2"},
             {R"({"label": "far too long"})", "/label: expected at most 8 characters, got 12"},
             {R"({"offset": [1, 2]})", "/offset: expected a vector [x, y, z], got [1,2]"},
             {R"({"offset": [1, "2", 3]})", "/offset/1: expected a number, got \"2\""},
             {R"({"reward": {"amount": 1001}})", "/reward/amount: expected a number from 0 to 1000, got 1001"},
             {R"({"reward": {"amont": 1}})", "/reward/amont: expected a field of test::Reward (is \"amount\" meant?), got \"amont\""},
             {R"({"rewards": [{}, {"amount": -4}]})", "/rewards/1/amount: expected a number from 0 to 1000, got -4"},
             {R"({"rewards": [{}, {}, {}]})", "/rewards: expected at most 2 items, got 3"},
             {R"({"scores": [0, 6]})", "/scores/1: expected a number from -5 to 5, got 6"},
             {R"({"names": {"Tiny": "t"}})", "/names/Tiny: expected one of Small or Large, got \"Tiny\""},
             {R"({"weights": {"x": 1}})", "/weights/x: expected a whole number as key, got \"x\""},
             {R"({"pickup": "Barrel"})", "/pickup: expected the name of a template, got \"Barrel\""},
             {R"({"target": "nobody"})", "/target: expected an object"},
             {R"({"peer": "other"})", "/peer: expected an object with a test::Everything"},
             {R"({"Changed": 5})", "/Changed: expected the name of an event channel, got 5"},
             {R"({"missing": 1})", "/missing: expected a field of test::Everything, got \"missing\""},
             {R"({"onDone": [{"target": "holder", "component": "test::Everything", "method": "Pong"}]})",
              "/onDone/0/method: expected a method of test::Everything that documents may call, got \"Pong\""},
             {R"({"onDone": [{"target": "holder", "component": "test::Nothing", "method": "Ping"}]})",
              "/onDone/0/component: expected a registered component type, got \"test::Nothing\""},
             {R"({"onDone": [{"target": "holder", "component": "test::Everything", "method": "Add"}]})",
              "/onDone/0: expected a member \"argument\""},
             {R"({"onDone": [{"target": "holder", "component": "test::Everything", "method": "Add", "argument": "x"}]})",
              "/onDone/0/argument: expected a number, got \"x\""},
             {R"({"onDone": [{"target": "holder", "component": "test::Everything", "method": "Ping", "argument": 1}]})",
              "/onDone/0/argument: test::Everything.Ping takes no argument"},
             {R"({"onDone": [{"target": "holder", "component": "test::Everything", "method": "Ping", "targt": 1}]})",
              "/onDone/0/targt: expected target, component, method or argument, got \"targt\""},
             {R"({"onDone": [{"target": "other", "component": "test::Everything", "method": "Ping"}]})",
              "/onDone/0/target: expected an object with a test::Everything"},
         }) {
        EXPECT_EQ(ErrorOf(DocumentJson::parse(c.members)), at + c.error) << c.members;
    }
}

TEST_F(Registry, BoundCallsRunInOrderAndSkipADestroyedTarget) {
    auto& other = *document.objects["other"];
    // The fixture leaves this object without the component, so it has to be added before the read,
    // or resolving the callback targets would fail.
    auto& second = other.AddComponent<Everything>();
    Read(DocumentJson::parse(R"({"onDone": [
        {"target": "holder", "component": "test::Everything", "method": "Add", "argument": 4},
        {"target": "other", "component": "test::Everything", "method": "Ping"},
        {"target": "other", "component": "test::Everything", "method": "Peek"},
        {"target": "holder", "component": "engine::GameObject", "method": "SetActive", "argument": false}]})"));
    component.onDone.Invoke();
    // The calls run in list order: Add sets `calls` to 4 on the holder, Ping raises the other's
    // count to 1, Peek changes nothing, and SetActive switches the holder off last.
    EXPECT_EQ(component.lastArgument, 4);
    EXPECT_EQ(second.calls, 1);
    EXPECT_FALSE(holder.activeSelf());

    engine::Destroy(other);
    // The step lets the destruction take effect. From here on neither `other` nor `second` may be
    // used.
    world.StepFrame();
    // Switched on again so that the last check shows the fourth call ran once more, after the two
    // calls whose target is gone.
    holder.SetActive(true);
    component.onDone.Invoke();  // the destroyed target is skipped, the others still run
    // Add ran once per Invoke, so 4 + 4 = 8.
    EXPECT_EQ(component.calls, 8);
    EXPECT_FALSE(holder.activeSelf());
}

TEST_F(Registry, ADerivedTypeTakesOverTheFieldsMethodsAndOrderOfItsBase) {
    const auto* derived = engine::ComponentRegistry::Global().Find("test::More");
    ASSERT_NE(derived, nullptr);
    EXPECT_NE(derived->FindField("count"), nullptr);
    EXPECT_NE(derived->FindField("extra"), nullptr);
    EXPECT_NE(derived->FindMethod("Ping"), nullptr);
    EXPECT_EQ(derived->executionOrder(), 3);
    // Base fields come first and the type's own are appended, which also sets the order in which
    // fields are listed.
    EXPECT_EQ(derived->fields().back().name, "extra");
    // AddComponent with a description returns the base type. The cast is valid because this
    // description is the one registered for More.
    auto& made = static_cast<More&>(holder.AddComponent(*derived));
    derived->ReadFields(&made, DocumentJson::parse(R"({"count": 2, "extra": 5})"), document);
    // 2 from a field of the base plus 5 from the type's own.
    EXPECT_EQ(made.count + made.extra, 7);
}

TEST_F(Registry, FloatsAreWrittenInTheirShortestForm) {
    // Values that are easily lost in text: a third has no finite decimal form, 1e-7 is very small,
    // and 123456.7 uses up a float's precision.
    for (float value : {0.1f, 1.0f / 3.0f, 1e-7f, 123456.7f, -2.5f}) {
        component.rate = value;
        DocumentJson written = type.WriteFields(&component, document);
        // A fresh component that belongs to no object is enough here, since reading `rate`
        // involves no references.
        Everything copy;
        type.ReadFields(&copy, written, document);
        // Compared exactly, without tolerance: the short form may drop digits only as long as the
        // same float comes back.
        EXPECT_EQ(copy.rate, value) << written.dump();
    }
    component.rate = 0.1f;
    // Widened to double, 0.1f would print as 0.10000000149011612, so the text itself is checked as
    // well.
    EXPECT_EQ(type.WriteFields(&component, document).dump(), R"({"rate":0.1})");
}

// These two types are not registered globally; they exist to be added to the local registries
// below.
struct Twice : engine::Component {};
struct Namesake : engine::Component {};

TEST(RegistryMistakes, ATypeRegisteredTwiceOrTwoTypesUnderOneNameAreRefusedByName) {
    struct Case {
        const char* what;
        std::type_index second;
        const char* secondName;
        const char* error;
    };
    // The first case repeats the type under a new name, the second repeats the name with another
    // type. Each message has to give both sides of the clash, so that the two registrations can be
    // found.
    const Case cases[] = {
        {"one type twice", typeid(Twice), "test::TwiceAgain",
         "(anonymous namespace)::Twice is registered twice: as 'test::Twice' and as 'test::TwiceAgain'"},
        {"one name twice", typeid(Namesake), "test::Twice",
         "'test::Twice' names two registered types: (anonymous namespace)::Twice and (anonymous namespace)::Namesake"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new registry per case keeps the deliberate clashes out of the global one that the
        // other tests rely on.
        engine::ComponentRegistry registry;
        registry.Add("test::Twice", typeid(Twice), engine::TypeDescription::Kind::Component);
        try {
            registry.Add(c.secondName, c.second, engine::TypeDescription::Kind::Component);
            // Reached only if Add did not throw; without it a registry that accepted the clash
            // would get through this block unnoticed.
            ADD_FAILURE() << "the second registration was taken";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
        // The first registration stands as it was.
        ASSERT_NE(registry.Find("test::Twice"), nullptr);
        // In the second case this shows that Namesake did not replace Twice under the shared name.
        EXPECT_EQ(registry.Find("test::Twice")->type(), std::type_index(typeid(Twice)));
        // A refused registration must leave nothing behind, so 'test::TwiceAgain' must not be
        // counted either.
        EXPECT_EQ(registry.ComponentTypes().size(), 1u);
    }
}

}  // namespace
