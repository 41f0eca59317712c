#include <benchmark/benchmark.h>

#include "engine/storage/MemorySettingsStore.h"
#include "engine/storage/SaveDatabase.h"
#include "engine/storage/SqliteSettingsStore.h"
#include "tests/engine/storage/TempDir.h"

namespace {

using namespace Engine;

// A save file in a fresh temporary folder holding a few dozen keys, as a played game would.
struct BenchSave {
    Testing::TempDir Dir;
    std::unique_ptr<SqliteSettingsStore> Store;

    BenchSave() {
        if (auto db = SaveDatabase::Open(Dir.Path() / "save.db").Database)
            Store = std::make_unique<SqliteSettingsStore>(db);
        for (int i = 0; i < 40 && Store; ++i) Store->SetInt("Upgrade" + std::to_string(i), i);
        if (Store) Store->SetString("LB", std::string(400, 'r'));
    }
};

// One committed write: a page appended to the write-ahead log; the disk sync waits for the
// next checkpoint.
void BM_SqliteSetInt(benchmark::State& state) {
    BenchSave save;
    if (!save.Store) return state.SkipWithError("cannot open the save file");
    int32_t value = 0;
    for (auto _ : state) save.Store->SetInt("Coins", ++value);
}
BENCHMARK(BM_SqliteSetInt);

// The recap's writes as the player leaves it: the rank and the level in one transaction.
void BM_SqliteRecapTransaction(benchmark::State& state) {
    BenchSave save;
    if (!save.Store) return state.SkipWithError("cannot open the save file");
    int32_t value = 0;
    for (auto _ : state) {
        ISettingsStore::Transaction together(*save.Store);
        save.Store->SetInt("XP", ++value);
        save.Store->SetInt("Rank", value % 7);
        save.Store->SetInt("Division", value % 5);
        save.Store->SetInt("Level", value);
    }
}
BENCHMARK(BM_SqliteRecapTransaction);

void BM_SqliteSetString(benchmark::State& state) {
    BenchSave save;
    if (!save.Store) return state.SkipWithError("cannot open the save file");
    // Alternate two boards: SQLite skips rewriting a row whose bytes did not change.
    const std::string boards[] = {std::string(400, 'a'), std::string(400, 'b')};
    size_t i = 0;
    for (auto _ : state) save.Store->SetString("LB", boards[++i % 2]);
}
BENCHMARK(BM_SqliteSetString);

void BM_SqliteGetInt(benchmark::State& state) {
    BenchSave save;
    if (!save.Store) return state.SkipWithError("cannot open the save file");
    save.Store->SetInt("Coins", 10);
    for (auto _ : state) benchmark::DoNotOptimize(save.Store->GetInt("Coins", 0));
}
BENCHMARK(BM_SqliteGetInt);

void BM_SqliteGetIntAbsent(benchmark::State& state) {
    BenchSave save;
    if (!save.Store) return state.SkipWithError("cannot open the save file");
    for (auto _ : state) benchmark::DoNotOptimize(save.Store->GetInt("Missing", 0));
}
BENCHMARK(BM_SqliteGetIntAbsent);

void BM_MemoryGetInt(benchmark::State& state) {
    MemorySettingsStore store;
    store.SetInt("Coins", 10);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("Coins", 0));
}
BENCHMARK(BM_MemoryGetInt);

} // namespace
