// One mission change written by SaveData, by the number of mission records (10, 1,000, 10,000):
// the text of the whole list serialised afresh against the cached text patched where the record
// changed (a change of length moves the bytes after it: worst for the first record), the
// preference store write of that text on its own, and UpdateMissionData (text and write).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/BenchEngine.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/documents/StoredListText.h"
#include "game/state/MissionsData.h"
#include "game/state/RecordJson.h"
#include "game/state/SaveData.h"

namespace {

using outpost::MissionData;
using outpost::MissionsData;

MissionsData Missions(std::int64_t count) {
    MissionsData missions;
    for (int id = 0; id < count; ++id) missions.missionData.push_back({id, id % 100, 94608000 + id, id % 2 == 0, false});
    return missions;
}

// What one purchase step does to the list: a record in the middle pays in.
void ChangeOne(MissionsData& missions) { missions.missionData[missions.missionData.size() / 2].missionProgress += 1; }

// A change that makes the first record's text longer or shorter, so every byte after it moves.
void ChangeFirstLength(MissionsData& missions) {
    int& progress = missions.missionData.front().missionProgress;
    progress = progress == 5 ? 50000 : 5;
}

void Report(benchmark::State& state, const std::string& text) {
    state.SetComplexityN(state.range(0));
    state.counters["text_bytes"] = static_cast<double>(text.size());
}

void BM_MissionsText_WholeList(benchmark::State& state) {
    MissionsData missions = Missions(state.range(0));
    std::string text;
    for (auto _ : state) {
        ChangeOne(missions);
        text = outpost::SerializeRecord(missions);
        benchmark::DoNotOptimize(text.data());
    }
    Report(state, text);
}

void BM_MissionsText_Cached(benchmark::State& state) {
    MissionsData missions = Missions(state.range(0));
    engine::StoredListText<MissionsData, MissionData> cache(&MissionsData::missionData);
    cache.Text(missions);
    for (auto _ : state) {
        ChangeOne(missions);
        benchmark::DoNotOptimize(cache.Text(missions).data());
    }
    Report(state, cache.Text(missions));
}

void BM_MissionsText_CachedFirstResized(benchmark::State& state) {
    MissionsData missions = Missions(state.range(0));
    engine::StoredListText<MissionsData, MissionData> cache(&MissionsData::missionData);
    cache.Text(missions);
    for (auto _ : state) {
        ChangeFirstLength(missions);
        benchmark::DoNotOptimize(cache.Text(missions).data());
    }
    Report(state, cache.Text(missions));
}

// The comparison of every record with its cached copy, and nothing to write.
void BM_MissionsText_CachedUnchanged(benchmark::State& state) {
    MissionsData missions = Missions(state.range(0));
    engine::StoredListText<MissionsData, MissionData> cache(&MissionsData::missionData);
    cache.Text(missions);
    for (auto _ : state) benchmark::DoNotOptimize(cache.Text(missions).data());
    Report(state, cache.Text(missions));
}

void BM_MissionsText_StoreWrite(benchmark::State& state) {
    BenchEngine bench("savedata-store");  // a folder on disk: the figure is about durable writes
    const std::string text = outpost::SerializeRecord(Missions(state.range(0)));
    for (auto _ : state) engine::Preferences::SetString("MissionsData", text);
    Report(state, text);
}

void BM_UpdateMissionData(benchmark::State& state) {
    BenchEngine bench("savedata-update");
    auto& data = engine::GameObject::Create("SaveData").AddComponent<outpost::SaveData>();
    data.AllMissions = Missions(state.range(0));
    data.UpdateMissionData();
    for (auto _ : state) {
        ChangeOne(data.AllMissions);
        data.UpdateMissionData();
    }
    Report(state, outpost::SerializeRecord(data.AllMissions));
}

void Counts(benchmark::internal::Benchmark* b) {
    b->Arg(10)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond)->UseRealTime();
}

BENCHMARK(BM_MissionsText_WholeList)->Apply(Counts);
BENCHMARK(BM_MissionsText_Cached)->Apply(Counts);
BENCHMARK(BM_MissionsText_CachedFirstResized)->Apply(Counts);
BENCHMARK(BM_MissionsText_CachedUnchanged)->Apply(Counts);
BENCHMARK(BM_MissionsText_StoreWrite)->Apply(Counts);
BENCHMARK(BM_UpdateMissionData)->Apply(Counts);

}  // namespace

BENCHMARK_MAIN();
