// Preference store write and read rates; every set is its own committed transaction.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

/// A store in a fresh temporary directory, removed afterwards.
class ScratchStore {
public:
    ScratchStore() {
        // mkdtemp replaces the six X characters in place with a unique suffix, so the pattern has
        // to be a writable string and becomes dir_ only after the call.
        std::string pattern = (fs::temp_directory_path() / "outpost-prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        store_ = engine::PreferenceStore::Open(dir_ / "preferences.sqlite3");
        if (!store_) throw std::runtime_error("cannot open the store");
    }
    // Two copies would both remove the same directory when destroyed, so copying is ruled out.
    ScratchStore(const ScratchStore&) = delete;
    ScratchStore& operator=(const ScratchStore&) = delete;
    ~ScratchStore() {
        // The store goes first so that its database file is no longer in use when the directory is
        // deleted. The error code overload keeps a failed removal from throwing out of the
        // destructor.
        store_.reset();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    engine::PreferenceStore& operator*() { return *store_; }

private:
    fs::path dir_;
    std::unique_ptr<engine::PreferenceStore> store_;
};

void SetIntOneKey(benchmark::State& state) {
    ScratchStore store;
    int value = 0;
    for (auto _ : state) (*store).SetInt("score", ++value);
    state.SetItemsProcessed(state.iterations());
}
// Wall time sets the rate, since time spent waiting for the disk barely shows as CPU time.
BENCHMARK(SetIntOneKey)->MinTime(2.0)->UseRealTime();

void SetIntManyKeys(benchmark::State& state) {
    ScratchStore store;
    std::vector<std::string> keys;
    // Built before the loop so that making the strings is not timed. The first 1000 sets create
    // keys; after "mission/999/progress" the index wraps to 0 and later sets overwrite.
    for (int i = 0; i < 1000; ++i) keys.push_back("mission/" + std::to_string(i) + "/progress");
    std::size_t next = 0;
    int value = 0;
    // A changing value: SQLite skips writing a page whose bytes do not change.
    for (auto _ : state) {
        (*store).SetInt(keys[next], ++value);
        next = (next + 1) % keys.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SetIntManyKeys)->MinTime(2.0)->UseRealTime();

void GetIntOneKey(benchmark::State& state) {
    ScratchStore store;
    (*store).SetInt("score", 7);
    for (auto _ : state) benchmark::DoNotOptimize((*store).GetInt("score"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(GetIntOneKey);

}  // namespace

BENCHMARK_MAIN();
