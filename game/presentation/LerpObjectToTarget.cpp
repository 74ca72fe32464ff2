/*
 * Moves an object to a fixed point and shrinks it to zero scale with two routines that run side by
 * side. Both advance their own t from 0 to 1 at lerpSpeed, and each shapes its progress with its
 * own curve.
 */
#include "game/presentation/LerpObjectToTarget.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/RoutineScheduler.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/documents/ComponentRegistration.h"

namespace outpost {
namespace {
using L = LerpObjectToTarget;
const auto registration = engine::RegisterComponent<L>("outpost::LerpObjectToTarget")
                              .Field("Target", &L::Target)
                              .Field("movementCurve", &L::movementCurve)
                              .Field("scaleCurve", &L::scaleCurve)
                              .Field("lerpSpeed", &L::lerpSpeed).AtLeast(0)
                              .Method("MoveToTarget", &L::MoveToTarget);

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

void LerpObjectToTarget::MoveToTarget() {
    if (!Target) return;
    StartRoutine("LerpPosition", LerpPosition());
    StartRoutine("LerpScale", LerpScale());
}

engine::Routine LerpObjectToTarget::LerpPosition() {
    engine::GameObject* target = Target.get();
    if (!target) co_return;
    const engine::Vector3 start = transform().position();
    // The end point is read once, before the first wait, so the target may move or be destroyed
    // during the flight.
    const engine::Vector3 end = target->transform().position();
    // The step is added after the frame wait, so the first pass shows the curve at 0. A lerpSpeed
    // of 2 finishes in about half a second; at 0, t does not advance and the routine keeps
    // waiting.
    for (float t = 0;; t += engine::Time::deltaTime() * lerpSpeed) {
        if (t >= 1) {
            // Lands exactly on the end point, whatever the curve gives at 1.
            transform().SetPosition(end);
            co_return;
        }
        transform().SetPosition(engine::Vector3::Lerp(start, end, Clamp01(movementCurve.Evaluate(t))));
        co_await engine::WaitFrame{};
    }
}

engine::Routine LerpObjectToTarget::LerpScale() {
    const engine::Vector3 start = transform().localScale();
    for (float t = 0;; t += engine::Time::deltaTime() * lerpSpeed) {
        if (t >= 1) {
            // The scale stays at zero afterwards, so a later run would start from zero unless
            // something restores it.
            transform().SetLocalScale(engine::Vector3::zero());
            co_return;
        }
        transform().SetLocalScale(engine::Vector3::Lerp(start, engine::Vector3::zero(), Clamp01(scaleCurve.Evaluate(t))));
        co_await engine::WaitFrame{};
    }
}

}  // namespace outpost
