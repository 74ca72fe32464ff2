#include "engine/Subsystems.h"

#include <algorithm>
#include <atomic>

namespace engine {

std::size_t Subsystems::NextIndex() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void Subsystems::BeginMaking(std::size_t index) {
    assert(!closed_ && "no subsystem may be made while its engine is torn down");
    assert(std::ranges::find(making_, index) == making_.end() && "a subsystem asked for itself while being made");
    making_.push_back(index);
}

void Subsystems::Adopt(std::size_t index, std::unique_ptr<Holder> holder, void* object) {
    std::erase(making_, index);
    if (index >= objects_.size()) {
        objects_.resize(index + 1, nullptr);
        holders_.resize(index + 1);
    }
    objects_[index] = object;
    holders_[index] = std::move(holder);
    // Recorded once whole: what its constructor made in turn is already listed, so it goes later.
    created_.push_back(index);
}

void Subsystems::SetStepper(Phase phase, Stepper stepper) {
    Stepper& slot = steppers_[static_cast<std::size_t>(phase)];
    assert(!slot.step && "one subsystem per fixed-step phase");
    slot = stepper;
}

void Subsystems::Step(double dt) {
    for (const Stepper& stepper : steppers_) {
        if (stepper.step) stepper.step(stepper.object, dt);
    }
}

void Subsystems::Clear() {
    closed_ = true;
    std::ranges::fill(steppers_, Stepper{});
    while (!created_.empty()) {
        const std::size_t index = created_.back();
        created_.pop_back();
        // Out of sight first: what it does while going finds it gone rather than half destroyed.
        objects_[index] = nullptr;
        std::unique_ptr<Holder> doomed = std::move(holders_[index]);
        doomed.reset();
    }
}

}  // namespace engine
