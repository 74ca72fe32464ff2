// World-position reads of transforms below their root: 1000 chains of depth 1, 4 or 16 with each
// leaf read once a frame, with the roots still or moved every frame; and one hierarchy of about
// 10,000 objects moved by its root every frame with each of its 9,900 leaves read once.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchEngine.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"

namespace {

constexpr int kChains = 1000;

engine::GameObject& Child(engine::GameObject& parent, engine::Vector3 at) {
    auto& go = engine::GameObject::Create("n", &parent);
    go.transform().SetLocalPosition(at);
    go.transform().SetLocalRotation(engine::Quaternion::Euler(0, 10, 0));
    return go;
}

/// Reads every leaf once a frame; with `moving`, each frame first moves the roots.
void ReadLeaves(benchmark::State& state, const std::vector<engine::Transform*>& roots,
                const std::vector<engine::Transform*>& leaves, bool moving) {
    float x = 0;
    for (auto _ : state) {
        if (moving) {
            x += 0.01f;
            for (engine::Transform* root : roots) root->SetPosition({x, 0, 0});
        }
        float sum = 0;
        for (const engine::Transform* leaf : leaves) sum += leaf->position().x;
        benchmark::DoNotOptimize(sum);
    }
    state.counters["per_read"] = benchmark::Counter(static_cast<double>(leaves.size()),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

void BM_ChildPositionRead(benchmark::State& state) {
    BenchEngine bench("transform");
    engine::Engine::ConstructionScope scope(*bench.engine);
    const int depth = static_cast<int>(state.range(0));
    std::vector<engine::Transform*> roots, leaves;
    for (int i = 0; i < kChains; ++i) {
        engine::GameObject* go = &engine::GameObject::Create("root");
        roots.push_back(&go->transform());
        for (int level = 0; level < depth; ++level) go = &Child(*go, {1, 0, 0});
        leaves.push_back(&go->transform());
    }
    ReadLeaves(state, roots, leaves, state.range(1) != 0);
}
BENCHMARK(BM_ChildPositionRead)
    ->ArgNames({"depth", "moving"})
    ->ArgsProduct({{1, 4, 16}, {0, 1}});

// Root, 10 branches, 10 twigs on each, 99 leaves on each twig: 10,011 objects.
void BM_HierarchyMovedByRoot(benchmark::State& state) {
    BenchEngine bench("transform");
    engine::Engine::ConstructionScope scope(*bench.engine);
    auto& root = engine::GameObject::Create("root");
    std::vector<engine::Transform*> leaves;
    for (int b = 0; b < 10; ++b) {
        auto& branch = Child(root, {static_cast<float>(b), 0, 0});
        for (int t = 0; t < 10; ++t) {
            auto& twig = Child(branch, {0, static_cast<float>(t), 0});
            for (int l = 0; l < 99; ++l) leaves.push_back(&Child(twig, {0, 0, static_cast<float>(l)}).transform());
        }
    }
    ReadLeaves(state, {&root.transform()}, leaves, true);
}
BENCHMARK(BM_HierarchyMovedByRoot)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
