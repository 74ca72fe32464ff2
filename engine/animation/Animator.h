#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"
#include "engine/animation/AnimatorController.h"

namespace engine {

/// Parameters and, when `controller` has states, a state machine over them. It advances in
/// LateUpdate, after every Update of the frame, so a parameter set in an Update counts in the
/// same frame: first at most one transition is taken, then the state's clip plays on and the
/// events it passes are delivered. An event calls the method of its name that a component of
/// this object registers as callable; failing that, its message handler of that name.
///
/// The playing state's curves then pose the parts they name; every part that some state moves
/// goes back to the pose it had when the controller was taken wherever the playing state does
/// not move it.
///
/// Without states (no controller, or one that cannot run) parameters are made on first use.
class Animator : public Component {
public:
    AnimatorController controller;
    /// Multiplies the playing speed of every state.
    float speed = 1;

    /// Takes a new controller: parameters back to its defaults, the machine to its default state.
    void SetController(AnimatorController c);
    bool hasStateMachine() const { return !states_.empty(); }

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    /// Set until a transition that tests it is taken, or until reset.
    void SetTrigger(const std::string& name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const { return parameters_.contains(name); }

    struct StateInfo {
        std::string name;
        /// Seconds played since the state was entered, scaled by the speeds.
        float time = 0;
        /// `time` over the clip length: 1 is one full play; loops go on above 1.
        float normalizedTime = 0;
        float length = 0;
        bool loop = false;
    };
    /// The current state; an empty name without a state machine.
    StateInfo GetCurrentAnimatorStateInfo() const;
    bool IsInState(std::string_view name) const;
    /// Enters `state` from its start; a warning when there is no such state.
    void Play(const std::string& state);

    void Awake() override;
    void LateUpdate() override;

private:
    struct Value {
        AnimatorController::ParameterType type;
        float number = 0;  // bools and triggers: 0 or 1
    };

    void Bind();
    Value* Writable(std::string_view name, AnimatorController::ParameterType type);
    float Read(std::string_view name, AnimatorController::ParameterType type) const;
    bool Holds(const AnimatorController::Condition& condition) const;
    bool TryTransitions();
    void Enter(int state);
    void Advance(double dt);
    void Deliver(const AnimatorController::Event& event);
    void BindParts();
    void Pose();
    void WarnOnce(const std::string& message);

    std::map<std::string, Value, std::less<>> parameters_;
    struct Transition {
        int from;  // -1: any state
        int to;
        const AnimatorController::Transition* data;
    };

    std::vector<AnimatorController::State> states_;
    std::vector<Transition> transitions_;
    AnimatorController bound_;  // what states_ and transitions_ point into
    int current_ = -1;
    double time_ = 0;
    bool entered_ = false;  // no frame has played since the state was entered
    std::uint64_t entries_ = 0;
    std::set<std::string, std::less<>> warned_;

    /// A part some state moves, with its rest pose.
    struct Part {
        std::string path;
        Handle<GameObject> object;
        Vector3 position;
        Vector3 euler;
    };
    std::vector<Part> parts_;
    /// Per state, per curve: the index of its part in parts_, or -1 when the path names nothing.
    std::vector<std::vector<int>> curveParts_;
};

}  // namespace engine
