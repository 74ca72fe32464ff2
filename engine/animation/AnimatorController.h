#pragma once

#include <string>
#include <vector>

#include "engine/animation/AnimationCurve.h"

namespace engine {

/// An animator's state machine as data: parameters with their defaults, states with the length
/// and looping of their clip and the events on it, and the transitions between states.
struct AnimatorController {
    enum class ParameterType { Float, Int, Bool, Trigger };
    enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Bool;
        /// The starting value: 0 or 1 for bools, the number for ints and floats.
        float defaultValue = 0;
    };
    /// If/IfNot test a bool or trigger; the others compare an int or float with `threshold`.
    struct Condition {
        std::string parameter;
        ConditionMode mode = ConditionMode::If;
        float threshold = 0;
    };
    /// Calls `function` on the components of the animator's object when the clip reaches `time`
    /// seconds; `argument`, when not empty, goes with it.
    struct Event {
        float time = 0;
        std::string function;
        std::string argument;
    };
    enum class Property { PositionX, PositionY, PositionZ, RotationX, RotationY, RotationZ };
    /// Moves one part of the animated figure while its state plays: the local position (metres)
    /// or Euler angle (degrees) of the object at `path` below the animator's object, along `keys`
    /// over the clip's seconds. What no curve of the playing state moves stays at its rest pose.
    struct Curve {
        std::string path;
        Property property = Property::RotationX;
        AnimationCurve keys{std::vector<AnimationCurve::Key>{}};
    };
    struct State {
        std::string name;
        /// Clip length in seconds.
        float length = 1;
        bool loop = false;
        float speed = 1;
        std::vector<Event> events;
        std::vector<Curve> curves;
    };
    /// From `from` (or from any state, when `from` is "Any State") to `to` once every condition
    /// holds and, with an exit time, once the state has played that fraction of its clip.
    struct Transition {
        std::string from;
        std::string to;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1;
    };

    static constexpr const char* kAnyState = "Any State";

    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;
    /// Where the machine starts; the first state when empty.
    std::string defaultState;

    /// Why the machine cannot run (an unknown state or parameter, a condition that does not fit
    /// its parameter, ...); empty when it can.
    std::string Check() const;
};

}  // namespace engine
