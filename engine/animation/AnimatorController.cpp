/*
 * Registers the controller's enums and records under the names documents use for them, and tests
 * whether a controller forms a machine that can run. The registrations are namespace-scope
 * constants, so they run during static initialization, from top to bottom; each record comes after
 * this file's enums and records that its fields use. Check works on the finished data: it gathers
 * the state and parameter names first, then holds the default state, the transitions and their
 * conditions against them. It changes nothing and reports the first problem it meets as text.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <set>

#include "engine/documents/EnumRegistration.h"
#include "engine/documents/RecordRegistration.h"

namespace engine {
namespace {

using C = AnimatorController;

// The registered text stands apart from the C++ enumerator, so renaming an enumerator leaves the
// registered name as it was; a new enumerator needs its own line here to have a name.
const auto parameterTypes = RegisterEnum<C::ParameterType>("engine::AnimatorController::ParameterType")
                                .Value("Float", C::ParameterType::Float)
                                .Value("Int", C::ParameterType::Int)
                                .Value("Bool", C::ParameterType::Bool)
                                .Value("Trigger", C::ParameterType::Trigger);
const auto conditionModes = RegisterEnum<C::ConditionMode>("engine::AnimatorController::ConditionMode")
                                .Value("If", C::ConditionMode::If)
                                .Value("IfNot", C::ConditionMode::IfNot)
                                .Value("Greater", C::ConditionMode::Greater)
                                .Value("Less", C::ConditionMode::Less)
                                .Value("Equals", C::ConditionMode::Equals)
                                .Value("NotEqual", C::ConditionMode::NotEqual);
const auto parameterRecord = RegisterRecord<C::Parameter>("engine::AnimatorController::Parameter")
                           .Field("name", &C::Parameter::name)
                           .Field("type", &C::Parameter::type)
                           .Field("defaultValue", &C::Parameter::defaultValue);
const auto conditionRecord = RegisterRecord<C::Condition>("engine::AnimatorController::Condition")
                           .Field("parameter", &C::Condition::parameter)
                           .Field("mode", &C::Condition::mode)
                           .Field("threshold", &C::Condition::threshold);
const auto eventRecord = RegisterRecord<C::Event>("engine::AnimatorController::Event")
                       .Field("time", &C::Event::time).AtLeast(0)
                       .Field("function", &C::Event::function)
                       .Field("argument", &C::Event::argument);
const auto properties = RegisterEnum<C::Property>("engine::AnimatorController::Property")
                            .Value("PositionX", C::Property::PositionX)
                            .Value("PositionY", C::Property::PositionY)
                            .Value("PositionZ", C::Property::PositionZ)
                            .Value("RotationX", C::Property::RotationX)
                            .Value("RotationY", C::Property::RotationY)
                            .Value("RotationZ", C::Property::RotationZ);
const auto curveRecord = RegisterRecord<C::Curve>("engine::AnimatorController::Curve")
                             .Field("path", &C::Curve::path)
                             .Field("property", &C::Curve::property)
                             .Field("keys", &C::Curve::keys);
const auto stateRecord = RegisterRecord<C::State>("engine::AnimatorController::State")
                       .Field("name", &C::State::name)
                       .Field("length", &C::State::length).AtLeast(0)
                       .Field("loop", &C::State::loop)
                       .Field("speed", &C::State::speed)
                       .Field("events", &C::State::events)
                       .Field("curves", &C::State::curves);
const auto transitionRecord = RegisterRecord<C::Transition>("engine::AnimatorController::Transition")
                            .Field("from", &C::Transition::from)
                            .Field("to", &C::Transition::to)
                            .Field("conditions", &C::Transition::conditions)
                            .Field("hasExitTime", &C::Transition::hasExitTime)
                            .Field("exitTime", &C::Transition::exitTime).AtLeast(0);
const auto controllerRecord = RegisterRecord<C>("engine::AnimatorController")
                            .Field("parameters", &C::parameters)
                            .Field("states", &C::states)
                            .Field("transitions", &C::transitions)
                            .Field("defaultState", &C::defaultState);

// True for the four modes that use the threshold. It is written as "neither If nor IfNot", so a
// mode added to the enum counts as a comparison until it is excluded here.
bool Compares(C::ConditionMode mode) { return mode != C::ConditionMode::If && mode != C::ConditionMode::IfNot; }

// Returns an empty string when the condition fits its parameter. The search takes the first
// parameter of that name, which is the only one, because Check refuses duplicate names before it
// gets to the conditions.
std::string CheckCondition(const C& c, const C::Condition& condition) {
    auto p = std::find_if(c.parameters.begin(), c.parameters.end(),
                          [&](const C::Parameter& x) { return x.name == condition.parameter; });
    if (p == c.parameters.end()) return "a condition names unknown parameter '" + condition.parameter + "'";
    bool flag = p->type == C::ParameterType::Bool || p->type == C::ParameterType::Trigger;
    // Flags go with If and IfNot, numbers with the comparing modes, so a pair is wrong exactly
    // when both sides are equal. A Bool with Greater gives true == true and is refused, as is a
    // Float with If (false == false); a Trigger with If gives true == false and passes.
    if (flag == Compares(condition.mode))
        return "parameter '" + condition.parameter + "' is " + (flag ? "a flag" : "a number") + " and cannot be tested so";
    return {};
}

}  // namespace

// Stops at the first problem, so mending one may bring up the next. A controller without states
// passes as long as it names no default state and has no transitions, since any of those would
// name an unknown state.
std::string AnimatorController::Check() const {
    std::set<std::string, std::less<>> names;
    for (const auto& s : states) {
        // The reserved name marks a transition that may leave from anywhere; a state called the
        // same could not be told apart from it as a source.
        if (s.name.empty() || s.name == kAnyState) return "a state needs a name other than '" + std::string(kAnyState) + "'";
        if (!names.insert(s.name).second) return "state '" + s.name + "' is listed twice";
        // Written as a negated "above 0" so that NaN is refused too, which `<= 0` would let
        // through. The registered bound admits 0, but normalized time is the time divided by this
        // length.
        if (!(s.length > 0)) return "state '" + s.name + "' has a clip length that is not above 0";
        for (const auto& curve : s.curves) {
            const auto& keys = curve.keys.keys();
            if (keys.empty()) return "a curve of state '" + s.name + "' on '" + curve.path + "' has no keys";
            // Starts at the second key, as each is compared with the one before it. Equal times
            // pass, so a curve may jump: 0, 0.5, 0.5, 1 is accepted, while 0, 0.5, 0.4 is refused.
            for (std::size_t k = 1; k < keys.size(); ++k) {
                if (keys[k].time < keys[k - 1].time)
                    return "the keys of a curve of state '" + s.name + "' on '" + curve.path + "' go back in time";
            }
        }
    }
    // Must come before the transitions are checked: CheckCondition relies on a name meaning one
    // parameter.
    std::set<std::string, std::less<>> parameterNames;
    for (const auto& p : parameters) {
        if (!parameterNames.insert(p.name).second) return "parameter '" + p.name + "' is listed twice";
    }
    // An empty name is no error here, because it stands for the first state.
    if (!defaultState.empty() && !names.contains(defaultState)) return "default state '" + defaultState + "' is unknown";
    for (const auto& t : transitions) {
        // Only the source may be the any-state name. As a target it fails the next test, since no
        // state is allowed to carry it.
        if (t.from != kAnyState && !names.contains(t.from)) return "a transition leaves unknown state '" + t.from + "'";
        if (!names.contains(t.to)) return "a transition enters unknown state '" + t.to + "'";
        // An empty condition list holds at once, so without an exit time nothing would keep the
        // machine in the source state.
        if (t.conditions.empty() && !t.hasExitTime)
            return "the transition from '" + t.from + "' to '" + t.to + "' has neither a condition nor an exit time";
        for (const auto& condition : t.conditions) {
            if (auto error = CheckCondition(*this, condition); !error.empty()) return error;
        }
    }
    return {};
}

}  // namespace engine
