// 5,000 tweens running at once, of mixed kinds, each on an object of its own: positions and
// scales going back and forth, rotations looping, mesh alphas and UI colours pulsing. The whole
// frame at 60 frames per second (the engine's own per-frame cost included, see Arg 0), and its
// cost per tween.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchEngine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/presentation/XTweenAlpha.h"
#include "game/presentation/XTweenColor.h"
#include "game/presentation/XTweenPositionTransform.h"
#include "game/presentation/XTweenRotationTransform.h"
#include "game/presentation/XTweenScaleTransform.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
using Style = outpost::XTweener::Style;

template <class T>
T& Tween(engine::GameObject& object, Style style, float duration) {
    auto& tween = object.AddComponent<T>();
    tween.playStyle = style;
    tween.duration = duration;
    return tween;
}

void AddTween(int i, engine::Material& shared) {
    auto& object = engine::GameObject::Create("Tweened");
    object.transform().SetPosition({static_cast<float>(i % 100), 0, static_cast<float>(i / 100)});
    const float duration = 0.5f + static_cast<float>(i % 7) * 0.25f;  // passes end on different frames
    switch (i % 5) {
        case 0: Tween<outpost::XTweenPositionTransform>(object, Style::PingPong, duration).to = {0, 2, 0}; break;
        case 1: Tween<outpost::XTweenRotationTransform>(object, Style::Loop, duration).to = {0, 360, 0}; break;
        case 2: Tween<outpost::XTweenScaleTransform>(object, Style::PingPong, duration).from = {0, 0, 0}; break;
        case 3:
            object.AddComponent<engine::MeshRenderer>().sharedMaterial = &shared;
            Tween<outpost::XTweenAlpha>(object, Style::PingPong, duration).from = 0;
            break;
        default:
            object.AddComponent<engine::Image>();
            Tween<outpost::XTweenColor>(object, Style::PingPong, duration).to = {1, 0, 0, 1};
            break;
    }
}

void BM_TweensPerFrame(benchmark::State& state) {
    BenchEngine bench("tweens");
    engine::Material shared;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) AddTween(i, shared);
    for (int i = 0; i < 60; ++i) bench.engine->Tick(kFrame);  // every tween started and running
    for (auto _ : state) bench.engine->Tick(kFrame);
    state.counters["tweens"] = count;
    state.counters["per_tween"] = benchmark::Counter(static_cast<double>(count > 0 ? count : 1),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweensPerFrame)->Arg(0)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
