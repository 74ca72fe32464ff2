#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Engine;

/// What an engine keeps once per engine beside its scenes (physics and navigation worlds, render
/// lists, the game's and the SDK's shared state), one instance per type. Each is made on first
/// use, with `T(Engine&)` when it has that constructor, and destroyed with its engine after the
/// last scene object, newest first: one made inside another's constructor, which that one then
/// relies on, outlives it. Main thread only.
///
/// A type that declares `static constexpr Subsystems::Phase kFixedStep` is stepped with its
/// `Step(double)` in every fixed step, in the order of `Phase` whichever was made first.
class Subsystems {
public:
    /// The subsystems' share of a fixed step, in the order they run (after FixedUpdate).
    enum class Phase {
        Physics,     ///< the simulation, with its trigger and collision callbacks
        Navigation,  ///< the crowd of navigation agents
    };

    explicit Subsystems(Engine& engine) : engine_(engine) {}
    ~Subsystems() { Clear(); }
    Subsystems(const Subsystems&) = delete;
    Subsystems& operator=(const Subsystems&) = delete;

    template <class T>
    T& Get() {
        const std::size_t index = IndexOf<T>();
        if (index < objects_.size() && objects_[index]) return *static_cast<T*>(objects_[index]);
        return Make<T>(index);
    }

    /// Null when none was made, or once it is being destroyed.
    template <class T>
    T* Find() const {
        const std::size_t index = IndexOf<T>();
        return index < objects_.size() ? static_cast<T*>(objects_[index]) : nullptr;
    }

    /// Runs every stepped subsystem's share of one fixed step, phase by phase.
    void Step(double dt);
    /// Destroys every subsystem, newest first; none may be made after this.
    void Clear();

private:
    struct Holder {
        virtual ~Holder() = default;
    };
    template <class T>
    struct HolderOf final : Holder {
        template <class... A>
        explicit HolderOf(A&... args) : value(args...) {}
        T value;
    };
    struct Stepper {
        void (*step)(void* object, double dt) = nullptr;
        void* object = nullptr;
    };
    static constexpr std::size_t kPhases = 2;

    /// A process-wide number per type, the same for every engine: where its instance is kept.
    template <class T>
    static std::size_t IndexOf() {
        static const std::size_t index = NextIndex();
        return index;
    }
    static std::size_t NextIndex();

    template <class T>
    T& Make(std::size_t index);
    /// Marks `index` as being made; refuses a type asked for from its own constructor.
    void BeginMaking(std::size_t index);
    void Adopt(std::size_t index, std::unique_ptr<Holder> holder, void* object);
    void SetStepper(Phase phase, Stepper stepper);

    Engine& engine_;
    std::vector<void*> objects_;  // by type index, null until made
    std::vector<std::unique_ptr<Holder>> holders_;  // by type index
    std::vector<std::size_t> created_;  // type indices in the order they were made
    std::vector<std::size_t> making_;
    Stepper steppers_[kPhases];
    bool closed_ = false;
};

template <class T>
T& Subsystems::Make(std::size_t index) {
    BeginMaking(index);
    std::unique_ptr<HolderOf<T>> holder;
    if constexpr (std::is_constructible_v<T, Engine&>) {
        holder = std::make_unique<HolderOf<T>>(engine_);
    } else {
        holder = std::make_unique<HolderOf<T>>();
    }
    T& made = holder->value;
    Adopt(index, std::move(holder), &made);
    if constexpr (requires { T::kFixedStep; }) {
        SetStepper(T::kFixedStep, Stepper{[](void* object, double dt) { static_cast<T*>(object)->Step(dt); }, &made});
    }
    return made;
}

}  // namespace engine
