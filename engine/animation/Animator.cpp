/*
 * Runs a state machine that moves objects below its own along curves and fires timed events. Bind
 * copies the public controller into bound_, resolves names to indices and records the rest pose of
 * each moved part; playback works on that bound data, so assigning the field alone changes nothing
 * until the next Bind. Each LateUpdate takes at most one transition, moves the clock, delivers the
 * events passed and then writes the pose. States are entered through Enter, whose counter tells
 * Advance that a handler has entered a state.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/documents/ComponentRegistry.h"
#include "engine/documents/DocumentError.h"

namespace engine {
namespace {

// The registered methods can be named by animation events: Deliver looks them up by these strings,
// so renaming one breaks controllers that use it.
const auto registration = RegisterComponent<Animator>("engine::Animator")
                              .Field("controller", &Animator::controller)
                              .Field("speed", &Animator::speed)
                              .Method("Play", &Animator::Play)
                              .Method("SetTrigger", &Animator::SetTrigger);

using Type = AnimatorController::ParameterType;
using Mode = AnimatorController::ConditionMode;

// Summed frame times fall a hair short of the time they add up to.
constexpr double kTimeSlack = 1e-6;

const char* TypeName(Type type) {
    switch (type) {
        case Type::Float: return "float";
        case Type::Int: return "int";
        case Type::Bool: return "bool";
        case Type::Trigger: return "trigger";
    }
    return "";
}

/// Reads the constant argument of an event for a registered method.
class EventArgument final : public ReadContext {
public:
    const std::string& file() const override { return file_; }
    // An event's argument is plain text, so requests for assets, templates or object references
    // are refused. Deliver catches the DocumentError and logs it.
    Assets& assets() override { throw DocumentError(file_, pointer(), "no assets in an animation event"); }
    const Prefab& Template(std::string_view) override { Fail("no template in an animation event"); }
    void Refer(std::string, std::string, std::function<bool(GameObject&)>) override {
        Fail("no object reference in an animation event");
    }

private:
    std::string file_ = "animation event";
};

}  // namespace

void Animator::Awake() { Bind(); }

void Animator::SetController(AnimatorController c) {
    controller = std::move(c);
    Bind();
}

// Starts over: parameter values, current state and clock are lost. Clearing comes before the
// check, so a refused controller leaves current_ at -1 and LateUpdate idle.
void Animator::Bind() {
    parameters_.clear();
    states_.clear();
    transitions_.clear();
    current_ = -1;
    if (auto error = controller.Check(); !error.empty()) {
        Debug::LogError("Animator on '" + gameObject().name() + "' runs without its state machine: " + error, this);
        bound_ = {};
        return;
    }
    // transitions_ keeps pointers into bound_.transitions, so bound_ must not change without
    // rebuilding them.
    bound_ = controller;
    for (const auto& p : bound_.parameters) {
        // A trigger starts unset whatever its default says. A bool becomes exactly 0 or 1, and an
        // int drops its fraction: 2.7 starts as 2, -2.7 as -2.
        float start = p.type == Type::Trigger ? 0.0f : p.defaultValue;
        if (p.type == Type::Bool) start = start != 0 ? 1.0f : 0.0f;
        if (p.type == Type::Int) start = std::trunc(start);
        parameters_[p.name] = {p.type, start};
    }
    states_ = bound_.states;
    auto indexOf = [&](const std::string& name) {
        auto it = std::find_if(states_.begin(), states_.end(), [&](const auto& s) { return s.name == name; });
        return it == states_.end() ? -1 : static_cast<int>(it - states_.begin());
    };
    // A `from` that names no state gets -1, which TryTransitions reads as "from any state".
    for (const auto& t : bound_.transitions) transitions_.push_back({indexOf(t.from), indexOf(t.to), &t});
    BindParts();
    // Without a default state the first one starts; without any states current_ stays -1 and
    // nothing plays.
    if (!states_.empty()) Enter(bound_.defaultState.empty() ? 0 : indexOf(bound_.defaultState));
}

// Builds one Part per distinct path, shared by all states, and for each state a list running
// parallel to its curves that holds indices into parts_. Sharing lets Pose put back parts that
// only another state moves.
void Animator::BindParts() {
    // A new controller starts from the rest pose the old one found.
    for (const Part& part : parts_) {
        if (GameObject* object = part.object.get()) {
            object->transform().SetLocalPosition(part.position);
            object->transform().SetLocalRotation(Quaternion::Euler(part.euler.x, part.euler.y, part.euler.z));
        }
    }
    parts_.clear();
    curveParts_.clear();
    for (const auto& state : states_) {
        auto& indices = curveParts_.emplace_back();
        for (const auto& curve : state.curves) {
            auto it = std::find_if(parts_.begin(), parts_.end(), [&](const Part& p) { return p.path == curve.path; });
            if (it == parts_.end()) {
                Transform* found = transform().Find(curve.path);
                if (!found) {
                    WarnOnce("Animator on '" + gameObject().name() + "': state '" + state.name + "' moves '" +
                             curve.path + "', which is not below it");
                    // The placeholder keeps the indices aligned with the state's curves; Pose
                    // skips it.
                    indices.push_back(-1);
                    continue;
                }
                // The rest rotation is kept as Euler angles because a curve drives a single angle
                // and the other two must keep their rest values.
                parts_.push_back({curve.path, &found->gameObject(), found->localPosition(),
                                  found->localRotation().eulerAngles()});
                // push_back may have moved the vector's storage, so the iterator is taken afresh.
                it = parts_.end() - 1;
            }
            indices.push_back(static_cast<int>(it - parts_.begin()));
        }
    }
}

// Every frame starts from the rest pose and lays the current state's curves over it, so a part
// this state doesn't move returns to rest. Each object is then written once, however many curves
// it has.
void Animator::Pose() {
    if (parts_.empty()) return;
    std::vector<std::pair<Vector3, Vector3>> poses;  // position, Euler angles
    poses.reserve(parts_.size());
    for (const Part& part : parts_) poses.emplace_back(part.position, part.euler);
    const auto& state = states_[static_cast<std::size_t>(current_)];
    // time_ keeps growing past the clip's end. With length 2 and time 5, a looping state samples
    // at 1 and a non-looping one holds at 2.
    const double played = state.loop ? std::fmod(time_, static_cast<double>(state.length)) : std::min<double>(time_, state.length);
    const auto& indices = curveParts_[static_cast<std::size_t>(current_)];
    for (std::size_t c = 0; c < state.curves.size(); ++c) {
        if (indices[c] < 0) continue;
        auto& [position, euler] = poses[static_cast<std::size_t>(indices[c])];
        const float value = state.curves[c].keys.Evaluate(static_cast<float>(played));
        using P = AnimatorController::Property;
        switch (state.curves[c].property) {
            case P::PositionX: position.x = value; break;
            case P::PositionY: position.y = value; break;
            case P::PositionZ: position.z = value; break;
            case P::RotationX: euler.x = value; break;
            case P::RotationY: euler.y = value; break;
            case P::RotationZ: euler.z = value; break;
        }
    }
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        GameObject* object = parts_[i].object.get();
        if (!object) continue;
        object->transform().SetLocalPosition(poses[i].first);
        object->transform().SetLocalRotation(Quaternion::Euler(poses[i].second.x, poses[i].second.y, poses[i].second.z));
    }
}

// The text itself is the key, so the same message is logged once per animator, while another name
// or state logs again. Bind doesn't clear the set.
void Animator::WarnOnce(const std::string& message) {
    if (warned_.insert(message).second) Debug::LogWarning(message, this);
}

// Finds the parameter a setter may write, or null after a warning. Without a state machine an
// unknown name is created with the type of its first write: after SetFloat("a", 2), SetBool("a",
// true) is refused.
Animator::Value* Animator::Writable(std::string_view name, Type type) {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) {
        if (hasStateMachine()) {
            WarnOnce("Animator on '" + gameObject().name() + "' has no parameter '" + std::string(name) + "'");
            return nullptr;
        }
        it = parameters_.emplace(std::string(name), Value{type, 0}).first;
    }
    if (it->second.type != type) {
        WarnOnce("Animator on '" + gameObject().name() + "': parameter '" + std::string(name) + "' is a " +
                 TypeName(it->second.type) + ", not a " + TypeName(type));
        return nullptr;
    }
    return &it->second;
}

// Unlike Writable this neither warns nor creates: a missing name or another type reads as 0, hence
// false from GetBool.
float Animator::Read(std::string_view name, Type type) const {
    auto it = parameters_.find(name);
    return it != parameters_.end() && it->second.type == type ? it->second.number : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (auto* v = Writable(name, Type::Bool)) v->number = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const { return Read(name, Type::Bool) != 0; }
void Animator::SetInteger(std::string_view name, int value) {
    // Whole numbers are stored as floats, exact up to 16777216 in size; beyond that neighbouring
    // values can merge.
    if (auto* v = Writable(name, Type::Int)) v->number = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const { return static_cast<int>(Read(name, Type::Int)); }
void Animator::SetFloat(std::string_view name, float value) {
    if (auto* v = Writable(name, Type::Float)) v->number = value;
}
float Animator::GetFloat(std::string_view name) const { return Read(name, Type::Float); }
void Animator::SetTrigger(const std::string& name) {
    // The trigger stays set until a transition conditioned on it is taken or ResetTrigger clears
    // it; setting it twice before then counts once.
    if (auto* v = Writable(name, Type::Trigger)) v->number = 1.0f;
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto* v = Writable(name, Type::Trigger)) v->number = 0.0f;
}

Animator::StateInfo Animator::GetCurrentAnimatorStateInfo() const {
    if (current_ < 0) return {};
    const auto& s = states_[static_cast<std::size_t>(current_)];
    // The normalized time isn't wrapped: 5 seconds into a looping state of length 2 it is 2.5,
    // meaning two full passes and a half.
    return {s.name, static_cast<float>(time_), static_cast<float>(time_ / s.length), s.length, s.loop};
}

bool Animator::IsInState(std::string_view name) const {
    return current_ >= 0 && states_[static_cast<std::size_t>(current_)].name == name;
}

// Jumps without looking at conditions or exit times and leaves triggers set. Playing the current
// state restarts it.
void Animator::Play(const std::string& state) {
    auto it = std::find_if(states_.begin(), states_.end(), [&](const auto& s) { return s.name == state; });
    if (it == states_.end()) {
        WarnOnce("Animator on '" + gameObject().name() + "' has no state '" + state + "'");
        return;
    }
    Enter(static_cast<int>(it - states_.begin()));
}

void Animator::Enter(int state) {
    current_ = state;
    time_ = 0;
    // entered_ lets the next Advance count events at time 0. The counter also reveals a re-entry
    // of the same state, which current_ alone would not show.
    entered_ = true;
    ++entries_;
}

bool Animator::Holds(const AnimatorController::Condition& c) const {
    float v = parameters_.find(c.parameter)->second.number;  // checked when bound
    switch (c.mode) {
        case Mode::If: return v != 0;
        case Mode::IfNot: return v == 0;
        case Mode::Greater: return v > c.threshold;
        case Mode::Less: return v < c.threshold;
        case Mode::Equals: return v == c.threshold;
        case Mode::NotEqual: return v != c.threshold;
    }
    return false;
}

// Takes the first transition that qualifies, in listed order within each pass, and at most one per
// call, so a chain of states needs a frame for each step.
bool Animator::TryTransitions() {
    const auto& state = states_[static_cast<std::size_t>(current_)];
    double played = time_ / state.length;
    // Transitions from any state come first, as they usually interrupt (a hit, a death).
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& t : transitions_) {
            if ((pass == 0) != (t.from < 0) || (t.from >= 0 && t.from != current_)) continue;
            // Entering the current state again from any state would restart it every frame.
            if (t.from < 0 && t.to == current_) continue;
            // Exit times count in clip lengths, not seconds: 0.75 of a 2-second clip is reached at
            // 1.5 seconds. Passes of a loop add up, so 2 means after two of them.
            if (t.data->hasExitTime && played + kTimeSlack < t.data->exitTime) continue;
            // An empty condition list holds, so such a transition depends on its exit time alone,
            // or fires at once without one.
            if (!std::all_of(t.data->conditions.begin(), t.data->conditions.end(),
                             [&](const auto& c) { return Holds(c); }))
                continue;
            // Triggers are used up only once the whole transition has passed; one that fails on
            // another condition leaves them set for later.
            for (const auto& c : t.data->conditions) {
                auto& p = parameters_.find(c.parameter)->second;
                if (p.type == Type::Trigger) p.number = 0;
            }
            Enter(t.to);
            return true;
        }
    }
    return false;
}

void Animator::LateUpdate() {
    if (current_ < 0) return;
    // Transitions come before the clock moves, so a newly entered state already gets this frame's
    // time and pose.
    TryTransitions();
    Advance(static_cast<double>(Time::deltaTime()) * speed);
    // An event handler may have disabled this animator or changed its controller.
    if (current_ >= 0 && isActiveAndEnabled()) Pose();
}

void Animator::Advance(double dt) {
    const auto& state = states_[static_cast<std::size_t>(current_)];
    const double before = time_;
    const bool first = entered_;
    // dt already carries the animator's speed, so the two speeds multiply: 2 here and 0.5 on the
    // state play at normal pace.
    time_ += dt * state.speed;
    entered_ = false;
    // A clock that stands still or runs backwards delivers no events.
    if (state.events.empty() || time_ <= before) return;

    // Every time the clip passes in (before, now]; the frame after entering includes its start.
    struct Due {
        double at;
        std::size_t index;
    };
    std::vector<Due> due;
    const double L = state.length;
    for (std::size_t i = 0; i < state.events.size(); ++i) {
        // An event placed beyond the clip fires at its end: 2.5 in a clip of length 2 counts as 2.
        const double e = std::min<double>(state.events[i].time, L);
        if (!state.loop) {
            // The slack is added at both ends so that neighbouring frames meet without overlap. An
            // event at 1.0 fires in the frame from 0.5 to 1.0, and the next one, starting at 1.0,
            // skips it.
            bool passed = (first ? e >= before : e > before + kTimeSlack) && e <= time_ + kTimeSlack;
            if (passed) due.push_back({e, i});
            continue;
        }
        // k is the first pass whose event lies after `before`. With L = 2, e = 0.5 and before =
        // 4.4, floor(1.95) + 1 = 2 gives 4.5; a long frame up to 8.6 also collects 6.5 and 8.5.
        double k = first ? 0.0 : std::floor((before + kTimeSlack - e) / L) + 1;
        for (double at = e + k * L; at <= time_ + kTimeSlack; at += L) {
            if (at > before + kTimeSlack || (first && at >= before)) due.push_back({at, i});
        }
    }
    // Events were collected one by one across passes, so they need ordering by time; the stable
    // sort keeps listed order for equal times.
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
    const std::uint64_t entry = entries_;
    const auto events = state.events;  // a handler may change the state
    for (const auto& d : due) {
        Deliver(events[d.index]);
        // Once a handler has entered a state, even the same one again, or disabled the animator,
        // the old clip's remaining events are dropped.
        if (entries_ != entry || !isActiveAndEnabled()) return;
    }
}

// Offers the event to every component on this object, not its children. A registered method of
// that name takes precedence over HandleMessage.
void Animator::Deliver(const AnimatorController::Event& event) {
    bool received = false;
    auto& registry = ComponentRegistry::Global();
    // Handlers may add or destroy components, so the list is fixed beforehand as handles and those
    // gone by their turn are skipped.
    std::vector<Handle<Component>> receivers;
    for (const auto& c : gameObject().components()) receivers.emplace_back(c.get());
    for (auto& handle : receivers) {
        Component* c = handle.get();
        if (!c) continue;
        const TypeDescription* type = registry.Find(typeid(*c));
        const MethodDescription* method = type ? type->FindMethod(event.function) : nullptr;
        if (method) {
            EventArgument context;
            try {
                DocumentJson argument = event.argument;
                auto call = method->bind(method->takesArgument ? &argument : nullptr, context);
                call(*c);
            } catch (const DocumentError& e) {
                Debug::LogError("Animation event '" + event.function + "' on '" + gameObject().name() +
                                    "': argument '" + event.argument + "' does not fit: " + e.expectation(),
                                this);
            }
            // A method whose argument didn't fit still counts as a receiver: the error is already
            // logged, and the warning below is for names nobody knows.
            received = true;
        } else if (c->HandleMessage(event.function, event.argument)) {
            received = true;
        }
    }
    if (!received) {
        WarnOnce("Animation event '" + event.function + "' on '" + gameObject().name() + "' has no receiver");
    }
}

}  // namespace engine
