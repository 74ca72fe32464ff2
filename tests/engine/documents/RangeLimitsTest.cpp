/*
 * Finds the limits that registered components declare and tests each at its edge, so a newly
 * registered bounded field is covered without a new case. FieldReader reads one field into a fresh
 * component and writes it back. BoundedFields walks the registry, works out from such reads what
 * kind of number each field holds, and hands the fields to the test, which computes the last
 * accepted and first refused value for that kind. Further tests pin the wording of a refusal,
 * limits on members of records, and the most items a list or text may hold. Minimum counts at the
 * end guard against a registry walk that finds nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/documents/ComponentRegistry.h"
#include "engine/documents/DocumentError.h"
#include "engine/documents/ReadContext.h"
#include "engine/documents/TypeDescription.h"
#include "engine/documents/WriteContext.h"
#include "game/combat/ObjectPool.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::DocumentJson;
using engine::FieldDescription;
using engine::TypeDescription;
using outpost::testing::TestWorld;

/// Reads single fields into fresh, unattached components: nothing wakes, only the field's own
/// reading and limits run.
class FieldReader final : public engine::ReadContext, public engine::WriteContext {
public:
    explicit FieldReader(engine::Engine& engine) : engine_(engine) {}

    const std::string& file() const override { return file_; }
    engine::Assets& assets() override { return engine_.assets(); }
    // Has no return because Fail throws. A field that names a template is therefore refused by
    // this reader.
    const engine::Prefab& Template(std::string_view name) override { Fail("no template here", DocumentJson(name)); }
    // Drops the reference without resolving it, as there is no scene here whose objects it could
    // be matched with.
    void Refer(std::string, std::string, std::function<bool(engine::GameObject&)>) override {}
    DocumentJson IdOf(const engine::GameObject*) override { return nullptr; }
    DocumentJson TemplateName(const engine::Prefab*) override { return nullptr; }

    struct Outcome {
        bool refused = false;
        std::string pointer;
        std::string message;
        // Stays null after a refusal, so look at `refused` before using it.
        DocumentJson written;  ///< the field as written back, when read
    };
    // The value is wrapped as the only member of a component's document, so the other fields keep
    // their fresh values and error pointers start at the field, as in "/fieldOfView". Only a
    // DocumentError counts as a refusal; another exception ends the test.
    Outcome Read(const TypeDescription& type, const FieldDescription& field, const DocumentJson& value) {
        std::unique_ptr<engine::Component> component = type.Create();
        DocumentJson members = DocumentJson::object();
        members[field.name] = value;
        Outcome out;
        try {
            type.ReadFields(component.get(), members, *this);
            out.written = field.write(component.get(), *this);
        } catch (const engine::DocumentError& e) {
            out.refused = true;
            out.pointer = e.pointer();
            out.message = e.what();
        }
        return out;
    }

private:
    engine::Engine& engine_;
    std::string file_ = "scenes/Limits.json";
};

enum class Number { Integer, Float, Double };

const char* Name(Number n) { return n == Number::Integer ? "integer" : n == Number::Float ? "float" : "double"; }

/// A bounded numeric field of a registered component, as a document holds it: alone or as the
/// items of a list.
struct BoundedField {
    const TypeDescription* type;
    const FieldDescription* field;
    bool list = false;
    Number number = Number::Integer;

    DocumentJson Wrap(double v) const {
        // The cast cuts off a fraction, so `number` must not be Integer when a fractional value
        // has to reach the field.
        DocumentJson value = number == Number::Integer ? DocumentJson(static_cast<std::int64_t>(v)) : DocumentJson(v);
        return list ? DocumentJson::array({value}) : value;
    }
    // For a list the pointer goes on to the item, as in "/name/0", since Wrap puts the value into
    // a list of one.
    std::string Pointer() const { return "/" + field->name + (list ? "/0" : ""); }
    std::string Label() const { return type->name() + "." + field->name + " (" + Name(number) + (list ? " list)" : ")"); }
};

double Unwrap(const DocumentJson& written, bool list) {
    const DocumentJson& v = list ? written.at(0) : written;
    return v.get<double>();
}

/// Tells integers, floats and doubles apart by what a field makes of a value between its limits
/// that no float holds exactly.
std::optional<Number> KindOf(FieldReader& reader, BoundedField probe) {
    // `probe` is a copy, so setting its number below leaves the caller's field as it was.
    const engine::FieldLimits& limits = *probe.field->limits;
    // A missing end is placed 1 away from the one that exists: with only a maximum of 5 the span
    // is 4 to 5, with only a minimum of 0 it is 0 to 1.
    double low = limits.min.value_or(limits.max.value_or(0) - 1);
    double high = limits.max.value_or(low + 1);
    // Never whole, and with more digits than a float keeps, even written in its shortest form.
    const double inside = low + (high - low) * 0.333700000123457;
    // Probed as a double even if the field turns out to hold integers, because Wrap would
    // otherwise cut the value to a whole number and the refusal that gives integers away would not
    // come.
    probe.number = Number::Double;
    auto outcome = reader.Read(*probe.type, *probe.field, probe.Wrap(inside));
    if (outcome.refused) {
        // Recognises an integer field by the wording of its refusal, so a change to that message
        // has to be followed here. Another refusal gives no kind, and the caller reports it.
        if (outcome.message.find("whole number") != std::string::npos) return Number::Integer;
        return std::nullopt;
    }
    // A double comes back unchanged, while a float has rounded the value on the way in and
    // differs. For limits 1 to 179 the probe is about 60.3986, which no float holds exactly.
    return Unwrap(outcome.written, probe.list) == inside ? Number::Double : Number::Float;
}

/// Every numeric field of every registered component that declares a lower or upper limit.
std::vector<BoundedField> BoundedFields(FieldReader& reader) {
    std::vector<BoundedField> out;
    for (const TypeDescription* type : engine::ComponentRegistry::Global().ComponentTypes()) {
        const DocumentJson& defaults = type->Defaults();
        // `field` has to be a reference into the type's own list, because BoundedField keeps its
        // address after the loop.
        for (const FieldDescription& field : type->fields()) {
            // Limits may be present with neither end set, for instance when only maxItems is
            // given, and there is then no edge to test.
            if (!field.numeric || !field.limits || !(field.limits->min || field.limits->max)) continue;
            BoundedField bounded{type, &field};
            const auto fresh = defaults.find(field.name);
            if (fresh == defaults.end()) continue;
            // The shape of the fresh value tells how the field holds its numbers: an object means
            // a map, an array a list, anything else a single number. ADD_FAILURE records the
            // problem and lets the walk go on to the remaining fields.
            if (fresh->is_object()) {
                ADD_FAILURE() << type->name() << "." << field.name << ": a bounded map, which this table does not read yet";
                continue;
            }
            bounded.list = fresh->is_array();
            auto kind = KindOf(reader, bounded);
            if (!kind) {
                ADD_FAILURE() << bounded.Label() << ": a value between its limits was refused";
                continue;
            }
            bounded.number = *kind;
            out.push_back(bounded);
        }
    }
    return out;
}

/// The last value a limit lets through and the first it stops, for the field's kind of number.
struct Edge {
    double last;
    double first;
};

Edge LowerEdge(double min, Number number) {
    switch (number) {
        // A limit need not be whole: a minimum of 0.5 gives 1 as the last integer inside and 0 as
        // the first outside.
        case Number::Integer: return {std::ceil(min), std::ceil(min) - 1};
        case Number::Double: return {min, std::nextafter(min, -std::numeric_limits<double>::infinity())};
        case Number::Float: {
            // Converting to float may land just below the limit. For a minimum of 0.7 the nearest
            // float is about 0.69999999, so one step up gives 0.70000005 as the last value inside,
            // and the step back down is the first outside.
            float f = static_cast<float>(min);
            if (static_cast<double>(f) < min) f = std::nextafter(f, std::numeric_limits<float>::infinity());
            return {f, std::nextafter(f, -std::numeric_limits<float>::infinity())};
        }
    }
    return {};
}

Edge UpperEdge(double max, Number number) {
    // Negating turns an upper limit into a lower one, rounding included. An integer maximum of
    // 10.5 becomes -10.5, whose edge is -10 and -11, and negating back gives 10 as the last value
    // and 11 as the first refused.
    Edge mirrored = LowerEdge(-max, number);
    return {-mirrored.last, -mirrored.first};
}

struct RangeLimits : ::testing::Test {
    TestWorld world;
    // Built from the world's engine, so it must stay declared after `world`.
    FieldReader reader{world.engine()};

    void ExpectEdge(const BoundedField& f, Edge edge, const char* side) {
        SCOPED_TRACE(f.Label() + " " + side);
        auto last = reader.Read(*f.type, *f.field, f.Wrap(edge.last));
        EXPECT_FALSE(last.refused) << "the last value inside, " << edge.last << ", was refused: " << last.message;
        auto first = reader.Read(*f.type, *f.field, f.Wrap(edge.first));
        EXPECT_TRUE(first.refused) << "the first value outside, " << edge.first << ", was read";
        // The pointer is empty unless the read was refused, so comparing it only then avoids a
        // second, misleading failure.
        if (first.refused) {
            EXPECT_EQ(first.pointer, f.Pointer()) << first.message;
        }
    }
};

TEST_F(RangeLimits, EveryBoundedFieldTakesItsLastValueAndRefusesTheFirstBeyond) {
    const std::vector<BoundedField> fields = BoundedFields(reader);
    // `floats` counts double fields too, since only Integer is counted apart.
    int floats = 0, integers = 0;
    for (const BoundedField& f : fields) {
        const engine::FieldLimits& limits = *f.field->limits;
        if (limits.min) ExpectEdge(f, LowerEdge(*limits.min, f.number), "lower limit");
        if (limits.max) ExpectEdge(f, UpperEdge(*limits.max, f.number), "upper limit");
        (f.number == Number::Integer ? integers : floats) += 1;
    }
    // The table is only as good as what it finds: both kinds of number, with both kinds of limit.
    EXPECT_GT(integers, 5);
    EXPECT_GT(floats, 5);
    // Counts the fields with an upper limit. Without this, a walk that found only lower limits
    // could still pass.
    const auto ranged = std::ranges::count_if(fields, [](const BoundedField& f) { return f.field->limits->max.has_value(); });
    EXPECT_GE(ranged, 8);
}

TEST_F(RangeLimits, TheRefusalNamesTheLimitsAndTheValue) {
    const TypeDescription* camera = engine::ComponentRegistry::Global().Find("engine::Camera");
    ASSERT_NE(camera, nullptr);
    const FieldDescription* fov = camera->FindField("fieldOfView");
    ASSERT_NE(fov, nullptr);
    // Half a unit beyond each end is enough to be refused, and the message must print the given
    // value as it was written.
    auto outcome = reader.Read(*camera, *fov, DocumentJson(179.5));
    EXPECT_EQ(outcome.message, "scenes/Limits.json: /fieldOfView: expected a number from 1 to 179, got 179.5");
    outcome = reader.Read(*camera, *fov, DocumentJson(0.5));
    EXPECT_EQ(outcome.message, "scenes/Limits.json: /fieldOfView: expected a number from 1 to 179, got 0.5");
}

// Limits of records reach the components that hold them, in lists too.
TEST_F(RangeLimits, BoundedMembersOfRecordsHeldByComponents) {
    struct Case {
        const char* component;
        const char* field;
        const char* shape;  // the field's value, with VALUE standing for the member's
        const char* pointer;
        double last;
        double first;
    };
    // The upper edge of amountToPool comes from the game's own constant, so it moves with it,
    // while the reward's 10000 is written out and has to be changed by hand together with its
    // limit.
    const Case cases[] = {
        {"outpost::ObjectPool", "itemsToPool", R"([{"amountToPool": VALUE}])", "/itemsToPool/0/amountToPool",
         outpost::ObjectPool::kMostCopies, outpost::ObjectPool::kMostCopies + 1},
        {"outpost::ObjectPool", "itemsToPool", R"([{"amountToPool": VALUE}])", "/itemsToPool/0/amountToPool", 0, -1},
        {"outpost::MissionController", "missionRewardsData", R"({"rewardAmount": VALUE})",
         "/missionRewardsData/rewardAmount", 10000, 10001},
        {"outpost::MissionController", "missionRewardsData", R"({"rewardAmount": VALUE})",
         "/missionRewardsData/rewardAmount", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.component) + "." + c.pointer + " at " + std::to_string(c.last));
        const TypeDescription* type = engine::ComponentRegistry::Global().Find(c.component);
        ASSERT_NE(type, nullptr);
        const FieldDescription* field = type->FindField(c.field);
        ASSERT_NE(field, nullptr);
        auto with = [&](double v) {
            std::string text = c.shape;
            // Replaces the 5 characters of VALUE. Going through long long gives 10001 instead of
            // the 10001.000000 that to_string makes of a double, so the last reward case but one
            // reads {"rewardAmount": 10001} for its refused value.
            text.replace(text.find("VALUE"), 5, std::to_string(static_cast<long long>(v)));
            return DocumentJson::parse(text);
        };
        EXPECT_FALSE(reader.Read(*type, *field, with(c.last)).refused);
        auto first = reader.Read(*type, *field, with(c.first));
        EXPECT_TRUE(first.refused);
        EXPECT_EQ(first.pointer, c.pointer);
    }
}

TEST_F(RangeLimits, AListOrTextHoldsItsMostItemsAndNoMore) {
    int found = 0;
    for (const TypeDescription* type : engine::ComponentRegistry::Global().ComponentTypes()) {
        const DocumentJson& defaults = type->Defaults();
        for (const FieldDescription& field : type->fields()) {
            if (!field.limits || !field.limits->maxItems) continue;
            SCOPED_TRACE(type->name() + "." + field.name);
            // For a text the limit counts characters, for a list its items; `holding` below hides
            // the difference by making a value of any asked size.
            const std::size_t most = *field.limits->maxItems;
            const DocumentJson& fresh = defaults.at(field.name);
            std::function<DocumentJson(std::size_t)> holding;
            if (fresh.is_string()) {
                holding = [](std::size_t n) { return DocumentJson(std::string(n, 'x')); };
            } else {
                // An item the field takes: a record left at its defaults, or a plain number or text.
                std::optional<DocumentJson> item;
                // Tries an empty record, a number and a text in turn, each as a list of one, and
                // keeps the first that is accepted. The registry does not have to say what a
                // list's items are.
                for (const DocumentJson& candidate : {DocumentJson::object(), DocumentJson(0), DocumentJson("")}) {
                    if (!reader.Read(*type, field, DocumentJson::array({candidate})).refused) {
                        item = candidate;
                        break;
                    }
                }
                ASSERT_TRUE(item) << "no item found that the list takes";
                // `item` is captured by value because it goes out of scope before `holding` is
                // called.
                holding = [item](std::size_t n) { return DocumentJson(std::vector<DocumentJson>(n, *item)); };
            }
            EXPECT_FALSE(reader.Read(*type, field, holding(most)).refused);
            auto over = reader.Read(*type, field, holding(most + 1));
            EXPECT_TRUE(over.refused);
            // Too many items are the fault of the list as a whole, so the pointer ends at the
            // field and names no item.
            EXPECT_EQ(over.pointer, "/" + field.name);
            ++found;
        }
    }
    // Keeps the test from passing without having checked anything, should no field declare
    // maxItems.
    EXPECT_GE(found, 1);
}

}  // namespace
