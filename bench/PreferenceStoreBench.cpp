/*
 * Times hx::PreferenceStore when it saves many values or one, reads a value, opens an existing
 * file and runs a read-and-write update. Each benchmark owns a TempStore, so its file sits in a
 * fresh temporary directory that goes away with it. Apart from the whole-profile save, the filling
 * happens before the timed loop, and save() is a separate call after the values are set.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/PreferenceStore.h"

namespace fs = std::filesystem;

namespace {

struct TempStore {
    fs::path dir;
    std::unique_ptr<hx::PreferenceStore> store;
    TempStore() {
        // mkdtemp rewrites the X characters in place, so pattern holds the real directory name
        // afterwards.
        std::string pattern = (fs::temp_directory_path() / "hexpop-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir = pattern;
        store = hx::PreferenceStore::open(dir / "prefs.sqlite", nullptr);
    }
    ~TempStore() {
        // The store goes first, so it no longer uses the file when the directory is removed; the
        // error_code overload keeps a failed removal from throwing out of the destructor.
        store.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// A whole profile's worth of keys: stars and best scores for 150 levels plus the player's state.
void fill(hx::PreferenceStore& s, int round) {
    for (int level = 1; level <= 150; ++level) {
        // A new round changes every star count: level 1 gets 2 in round 1 and 3 in round 2.
        s.setInt("Level." + std::to_string(level) + ".StarsCount", (level + round) % 4);
        s.setInt("Score" + std::to_string(level), level * 100 + round);
    }
    s.setFloat("RestLifeTimer", 754.5f);
    s.setString("DateOfExit", "2026-12-22T21:05:09");
}

void BM_SaveWholeProfile(benchmark::State& state) {
    TempStore t;
    if (!t.store) return state.SkipWithError("could not open a store");
    int round = 0;
    for (auto _ : state) {
        fill(*t.store, ++round);
        benchmark::DoNotOptimize(t.store->save());
    }
}
BENCHMARK(BM_SaveWholeProfile)->Unit(benchmark::kMillisecond);

void BM_SaveOneValue(benchmark::State& state) {
    TempStore t;
    if (!t.store) return state.SkipWithError("could not open a store");
    fill(*t.store, 0);
    // Saved ahead of the loop, so each timed save has only the new Gems value to add.
    t.store->save();
    int gems = 0;
    for (auto _ : state) {
        t.store->setInt("Gems", ++gems);
        benchmark::DoNotOptimize(t.store->save());
    }
}
BENCHMARK(BM_SaveOneValue)->Unit(benchmark::kMillisecond);

void BM_ReadFromMemory(benchmark::State& state) {
    TempStore t;
    if (!t.store) return state.SkipWithError("could not open a store");
    fill(*t.store, 0);
    for (auto _ : state) benchmark::DoNotOptimize(t.store->getInt("Level.77.StarsCount"));
}
BENCHMARK(BM_ReadFromMemory);

void BM_OpenProfile(benchmark::State& state) {
    TempStore t;
    if (!t.store) return state.SkipWithError("could not open a store");
    fill(*t.store, 0);
    t.store->save();
    const fs::path file = t.store->file();
    t.store.reset(); // a start on a profile no other game holds
    // The returned store is a temporary, so closing it is timed along with opening.
    for (auto _ : state) benchmark::DoNotOptimize(hx::PreferenceStore::open(file, nullptr));
}
BENCHMARK(BM_OpenProfile)->Unit(benchmark::kMicrosecond);

// A won level as the game stores it: stars, best score, gems and lives read from the file and
// written back in one transaction.
void BM_StoreAWin(benchmark::State& state) {
    TempStore t;
    if (!t.store) return state.SkipWithError("could not open a store");
    fill(*t.store, 0);
    t.store->save();
    hx::PreferenceStore& s = *t.store;
    int score = 0;
    for (auto _ : state) {
        ++score;
        benchmark::DoNotOptimize(s.update([&] {
            s.setInt("Level.7.StarsCount", std::max(s.getInt("Level.7.StarsCount"), 3));
            // fill() left 700 here, so the stored best stays until score reaches 701.
            s.setInt("Score7", std::max(s.getInt("Score7"), score));
            s.setInt("Gems", s.getInt("Gems") + 1);
            s.setInt("Lifes", std::min(s.getInt("Lifes") + 1, 5));
        }));
    }
}
BENCHMARK(BM_StoreAWin)->Unit(benchmark::kMillisecond);

} // namespace
