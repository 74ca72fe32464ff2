/*
 * Reads and writes the field kinds whose work does not depend on a template parameter; the codec
 * templates in the header forward to these functions. Bad input leaves through context.Fail, which
 * does not return, so code after a check may rely on it. References to objects take two stages:
 * reading only hands the context an id and a resolver, and the resolver fills the field later. The
 * field must therefore stay at the same address until references are resolved.
 */
#include "engine/documents/FieldCodec.h"

#include <cstdlib>

#include "engine/documents/ComponentRegistry.h"
#include "engine/documents/TypeRegistration.h"

namespace engine::detail {
namespace {
// Gives limits and values in messages without a trailing ".0": 3.0 becomes "3", while 2.5 goes
// through the JSON writer. The 1e15 bound keeps the cast well inside the range of int64_t.
std::string NumberText(double value) {
    if (value == std::floor(value) && std::abs(value) < 1e15) return std::to_string(static_cast<std::int64_t>(value));
    return DocumentJson(value).dump();
}

const EnumDescription& EnumOf(std::type_index type) {
    const EnumDescription* description = ComponentRegistry::Global().FindEnum(type);
    // A programmer's slip, not an author's: the enumeration was never registered.
    if (!description) throw std::logic_error(std::string("enumeration not registered: ") + type.name());
    return *description;
}

const TypeDescription& RecordOf(std::type_index type) {
    const TypeDescription* description = ComponentRegistry::Global().Find(type);
    if (!description) throw std::logic_error(std::string("record type not registered: ") + type.name());
    return *description;
}
}  // namespace

std::int64_t ReadEnum(std::type_index type, const DocumentValue& value, ReadContext& context) {
    const EnumDescription& description = EnumOf(type);
    if (value.is_string()) {
        if (auto found = description.ValueOf(value.text())) return *found;
    } else if (value.is_number_integer()) {
        // A number is accepted only if some member has that value, so an integer cannot bring in
        // an unregistered value. A name that is not a member falls through to the same failure,
        // which lists the valid names.
        auto number = value.integer();
        if (description.NameOf(number)) return number;
    }
    context.Fail("one of " + description.MemberList(), value);
}

DocumentJson WriteEnum(std::type_index type, std::int64_t value) {
    const std::string* name = EnumOf(type).NameOf(value);
    return name ? DocumentJson(*name) : DocumentJson(value);
}

void ReadRecord(std::type_index type, void* record, const DocumentValue& value, ReadContext& context) {
    RecordOf(type).ReadFields(record, value, context);
}

DocumentJson WriteRecord(std::type_index type, const void* record, WriteContext& context) {
    return RecordOf(type).WriteFields(record, context);
}

std::int64_t ReadInteger(const DocumentValue& value, std::int64_t min, std::uint64_t max, ReadContext& context) {
    // Unsigned has to be tested first, since is_number_integer() also holds for unsigned numbers.
    // For a uint64_t field, 18446744073709551615 passes here and is returned as -1; the caller's
    // cast to its own type restores it. There is no test against min, as the integer codec passes
    // a min of zero or below.
    if (value.is_number_unsigned()) {
        auto number = value.unsignedInteger();
        if (number <= max) return static_cast<std::int64_t>(number);
    } else if (value.is_number_integer()) {
        auto number = value.integer();
        // The sign is tested before the cast because a negative number turned unsigned would be
        // huge: -5 for an int8_t field passes min -128 and must not then be compared with 127 as
        // an unsigned value.
        if (number >= min && (number < 0 || static_cast<std::uint64_t>(number) <= max)) return number;
    } else if (value.is_number_float()) {
        double number = value.number();
        // 3.0 is a whole number; 1e30 and 2.5 are not ones that fit.
        if (number == std::floor(number) && number >= static_cast<double>(min) && number <= static_cast<double>(max))
            return static_cast<std::int64_t>(number);
    } else if (!value.is_number()) {
        context.Fail("a number", value);
    }
    // Numbers that do not fit end up here, so 300 for an int8_t field is answered with the range
    // from -128 to 127, whereas a text is told that a number is expected.
    context.Fail("a whole number from " + std::to_string(min) + " to " + std::to_string(max), value);
}

double ReadNumber(const DocumentValue& value, ReadContext& context) {
    if (!value.is_number()) context.Fail("a number", value);
    return value.number();
}

DocumentJson WriteFloat(float value) {
    if (!std::isfinite(value)) return nullptr;
    char text[32];
    // Formatting as a float and parsing the text as a double keeps the short decimal: 0.1f is
    // written as 0.1, where a direct widening would give 0.10000000149011612. to_chars adds no
    // terminator, which strtod needs; the shortest form of a float leaves ample room for it in 32
    // characters.
    auto result = std::to_chars(text, text + sizeof text, value);
    *result.ptr = '\0';
    double shortest = std::strtod(text, nullptr);
    // Whole values become JSON integers, so 3.0f is written as 3 and not 3.0.
    if (shortest == std::floor(shortest) && std::abs(shortest) < 1e15) return static_cast<std::int64_t>(shortest);
    return shortest;
}

// Items are stored as they are read, so a bad third item leaves the first two already in `out`.
// The callers pass a local array and assign their field afterwards, which keeps the field
// unchanged on failure.
void ReadFloats(const DocumentValue& value, float* out, std::size_t count, std::string_view kind, ReadContext& context) {
    if (!value.is_array() || value.size() != count) context.Fail(kind, value);
    std::size_t i = 0;
    for (DocumentValue item : value.items()) {
        ReadContext::Step step(context, i);
        FieldCodec<float>::Read(item, out[i++], context);
    }
}

std::string_view ReadText(const DocumentValue& value, std::string_view kind, ReadContext& context) {
    if (!value.is_string()) context.Fail(kind, value);
    return value.text();
}

void ReadObjectReference(const DocumentValue& value, std::string what, std::function<bool(GameObject&)> resolve,
                         ReadContext& context) {
    // Null queues nothing, so the resolver never runs; a caller that wants null to clear its field
    // must reset it beforehand.
    if (value.is_null()) return;
    context.Refer(std::string(ReadText(value, "the id of an object in this document, or null", context)), std::move(what),
                  std::move(resolve));
}

const Prefab* ReadTemplate(const DocumentValue& value, ReadContext& context) {
    if (value.is_null()) return nullptr;
    return &context.Template(ReadText(value, "the name of a template, or null", context));
}

namespace {
DocumentValue CallMember(const DocumentValue& call, const char* name, ReadContext& context) {
    auto member = call.Find(name);
    if (!member) context.Fail(std::string("expected a member \"") + name + "\"");
    return *member;
}

const TypeDescription& CallType(const DocumentValue& call, ReadContext& context) {
    // The step is opened before the member is looked up, so a missing "component" is reported at
    // that path as well.
    ReadContext::Step at(context, "component");
    const DocumentValue name = CallMember(call, "component", context);
    const std::string_view text = ReadText(name, "a registered component type", context);
    const TypeDescription* type = ComponentRegistry::Global().Find(text);
    // Records share the registry with components but cannot be the receiver of a call, so their
    // names are refused like unknown ones.
    if (!type || type->kind() == TypeDescription::Kind::Record)
        context.Fail("a registered component type" + ComponentRegistry::Global().SuggestComponent(text), name);
    return *type;
}

const MethodDescription& CallMethod(const DocumentValue& call, const TypeDescription& type, ReadContext& context) {
    ReadContext::Step at(context, "method");
    const DocumentValue name = CallMember(call, "method", context);
    const MethodDescription* method = type.FindMethod(ReadText(name, "a method name", context));
    if (!method) context.Fail("a method of " + type.name() + " that documents may call", name);
    return *method;
}

/// One bound call; it joins `out` once its target object is resolved.
void ReadCall(const DocumentValue& call, Callbacks& out, ReadContext& context) {
    if (!call.is_object()) context.Fail("a call {\"target\", \"component\", \"method\", \"argument\"}", call);
    // Stray keys are checked first, so a misspelt "metod" is reported itself and not as a missing
    // "method".
    for (const auto& [key, value] : call.members()) {
        if (key == "target" || key == "component" || key == "method" || key == "argument") continue;
        ReadContext::Step member(context, key);
        context.Fail("target, component, method or argument", DocumentJson(key));
    }
    const TypeDescription& type = CallType(call, context);
    const MethodDescription& method = CallMethod(call, type, context);
    std::function<void(Object&)> invoke;
    std::string argumentText;
    if (method.takesArgument) {
        // Methods bind their argument from the tree; calls with one are few.
        const DocumentJson argument = CallMember(call, "argument", context).ToJson();
        ReadContext::Step at(context, "argument");
        // `argument` lives only to the end of this block, so what bind returns must not keep the
        // pointer. Binding now, before the target is known, reports a bad argument while its step
        // is still open.
        invoke = method.bind(&argument, context);
        // The JSON text is kept for WriteCalls. It is never empty, which lets an empty string
        // there stand for a call without an argument.
        argumentText = argument.dump();
    } else {
        if (call.contains("argument")) {
            ReadContext::Step at(context, "argument");
            context.Fail(type.name() + "." + method.name + " takes no argument");
        }
        invoke = method.bind(nullptr, context);
    }
    ReadContext::Step at(context, "target");
    const DocumentValue target = CallMember(call, "target", context);
    // ReadObjectReference would accept null silently and the call would vanish from the list, so
    // it is refused here.
    if (target.is_null()) context.Fail("the id of an object in this document", target);
    CallBinding binding{{}, type.name(), method.name, argumentText};
    ReadObjectReference(
        target, "an object with a " + type.name(),
        [&out, &type, invoke = std::move(invoke), binding = std::move(binding)](GameObject& object) mutable {
            // Runs when the id is resolved. Returning false reports that the object has no
            // component of this type, and the call is not added.
            Object* receiver = type.FindOn(object);
            if (!receiver) return false;
            binding.target = &object;
            // The receiver may be destroyed before the callbacks fire, so the stored call goes
            // through a handle and does nothing once that is empty.
            Handle<Object> alive(receiver);
            out.Add(*receiver, [alive, invoke] {
                if (Object* r = alive.get()) invoke(*r);
            }, std::move(binding));
            return true;
        },
        context);
}
}  // namespace

void ReadCalls(const DocumentValue& value, Callbacks& out, ReadContext& context) {
    if (!value.is_array()) context.Fail("a list of calls", value);
    // The document's list replaces the calls already there. The new ones are added only as their
    // targets are resolved, so `out` is still empty when this returns.
    out.Clear();
    std::size_t i = 0;
    for (DocumentValue call : value.items()) {
        ReadContext::Step step(context, i++);
        ReadCall(call, out, context);
    }
}

DocumentJson WriteCalls(const Callbacks& calls, WriteContext& context) {
    DocumentJson out = DocumentJson::array();
    for (const CallBinding* binding : calls.bindings()) {
        DocumentJson call = DocumentJson::object();
        // In the writer's collecting pass this lookup is what marks the target as referred to, and
        // so earns it an id.
        call["target"] = context.IdOf(binding->target.get());
        call["component"] = binding->component;
        call["method"] = binding->method;
        // Parsing the stored text puts the value itself into the document: the text 5 becomes the
        // number 5, not a quoted string.
        if (!binding->argument.empty()) call["argument"] = DocumentJson::parse(binding->argument);
        out.push_back(std::move(call));
    }
    return out;
}

std::string ComponentTypeName(std::type_index type) {
    const TypeDescription* description = ComponentRegistry::Global().Find(type);
    // This name only goes into messages, so an unregistered type falls back to the compiler's name
    // for it and does not throw as RecordOf does.
    return description ? description->name() : std::string(type.name());
}

// At least one limit must be set, as the last branch reads max unchecked. With limits 0 and 1 and
// a value of 2 the message is "expected a number from 0 to 1, got 2".
[[noreturn]] void FailRange(double value, const FieldLimits& limits, ReadContext& context) {
    std::string expected;
    if (limits.min && limits.max)
        expected = "a number from " + NumberText(*limits.min) + " to " + NumberText(*limits.max);
    else if (limits.min)
        expected = "a number of at least " + NumberText(*limits.min);
    else
        expected = "a number of at most " + NumberText(*limits.max);
    context.Fail("expected " + expected + ", got " + NumberText(value));
}

// maxItems must be set. A limit of 4 with 6 entries and the unit "items" gives "expected at most 4
// items, got 6".
[[noreturn]] void FailItems(std::size_t count, const FieldLimits& limits, const char* unit, ReadContext& context) {
    context.Fail("expected at most " + std::to_string(*limits.maxItems) + " " + unit + ", got " + std::to_string(count));
}

}  // namespace engine::detail

namespace engine {

void FieldCodec<Quaternion>::Read(const DocumentValue& value, Quaternion& out, ReadContext& context) {
    // The length picks the form: three numbers are Euler angles, and everything else must be a
    // quaternion of four. That one is normalised, so [0, 0, 0, 2] is stored as [0, 0, 0, 1].
    if (value.is_array() && value.size() == 3) {
        float e[3];
        detail::ReadFloats(value, e, 3, "Euler angles [x, y, z]", context);
        out = Quaternion::Euler(e[0], e[1], e[2]);
        return;
    }
    float q[4];
    detail::ReadFloats(value, q, 4, "a rotation [x, y, z, w] or Euler angles [x, y, z]", context);
    out = Quaternion{q[0], q[1], q[2], q[3]}.normalized();
}

void FieldCodec<Handle<GameObject>>::Read(const DocumentValue& value, Handle<GameObject>& out, ReadContext& context) {
    // Clearing first makes null mean no object, and drops the old target while the new one waits
    // to be resolved.
    out.reset();
    detail::ReadObjectReference(value, "an object",
                                [&out](GameObject& object) {
                                    out = &object;
                                    return true;
                                },
                                context);
}

DocumentJson FieldCodec<Handle<GameObject>>::Write(const Handle<GameObject>& value, WriteContext& context) {
    return context.IdOf(value.get());
}

}  // namespace engine
