// Preference writes of the SQLite store beside the same single-row write done with raw SQLite
// (same file system, same table, same pragmas) in the same run. Reports throughput, p50 and p99
// latency per set, and the store's throughput as a fraction of raw ("vs_raw", goal >= 0.8).
// Argument 0: synchronous=NORMAL (the store's default), 1: synchronous=FULL.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/SqlitePreferenceStore.h"

namespace {

const int KEY_COUNT = 1000;

class BenchDir {
 public:
  BenchDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "citydrive-prefs-bench-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::filesystem::temp_directory_path().string();
  }
  ~BenchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::filesystem::path File(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

const std::vector<std::string>& Keys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> made;
    for (int i = 0; i < KEY_COUNT; ++i) {
      made.push_back("Coin" + std::to_string(i));
    }
    return made;
  }();
  return keys;
}

// Items per second of the raw runs, by sync mode, for the store's ratio.
std::map<int64_t, double>& RawRates() {
  static std::map<int64_t, double> rates;
  return rates;
}

// Times each call of `set(i)` and reports rate, p50 and p99; returns the rate.
template <typename Set>
double Measure(benchmark::State& state, Set set) {
  std::vector<double> latenciesUs;
  latenciesUs.reserve(1 << 16);
  int64_t i = 0;
  auto begin = std::chrono::steady_clock::now();
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    set(i++);
    auto end = std::chrono::steady_clock::now();
    latenciesUs.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  std::sort(latenciesUs.begin(), latenciesUs.end());
  auto at = [&](double fraction) {
    return latenciesUs.empty()
               ? 0.0
               : latenciesUs[std::min(latenciesUs.size() - 1,
                                      static_cast<size_t>(fraction * latenciesUs.size()))];
  };
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
  state.SetItemsProcessed(i);
  return seconds > 0 ? static_cast<double>(i) / seconds : 0.0;
}

void Exec(sqlite3* db, const char* sql) {
  sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

void BM_RawSqliteSingleRowWrite(benchmark::State& state) {
  BenchDir dir;
  sqlite3* db = nullptr;
  sqlite3_open(dir.File("raw.sqlite").c_str(), &db);
  Exec(db, "PRAGMA journal_mode=WAL");
  Exec(db, state.range(0) ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
  Exec(db,
       "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
       "value NOT NULL) WITHOUT ROWID");
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO prefs(key, kind, value) VALUES(?1, 0, ?2) ON CONFLICT(key) "
                     "DO UPDATE SET kind = excluded.kind, value = excluded.value",
                     -1, &insert, nullptr);
  const std::vector<std::string>& keys = Keys();
  double rate = Measure(state, [&](int64_t i) {
    const std::string& key = keys[static_cast<size_t>(i % KEY_COUNT)];
    sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int64(insert, 2, i);
    if (sqlite3_step(insert) != SQLITE_DONE) {
      state.SkipWithError(sqlite3_errmsg(db));
    }
    sqlite3_reset(insert);
  });
  RawRates()[state.range(0)] = rate;
  sqlite3_finalize(insert);
  sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteSingleRowWrite)->Arg(0)->Arg(1)->MinTime(1.0);

engine::SqlitePreferenceStore::Options OptionsFor(const benchmark::State& state) {
  engine::SqlitePreferenceStore::Options options;
  options.syncEveryCommit = state.range(0) != 0;
  return options;
}

void BM_PrefsSetInt(benchmark::State& state) {
  BenchDir dir;
  auto store = engine::SqlitePreferenceStore::Open(dir.File("prefs.sqlite"), OptionsFor(state));
  const std::vector<std::string>& keys = Keys();
  double rate = Measure(state, [&](int64_t i) {
    store->SetInt(keys[static_cast<size_t>(i % KEY_COUNT)], static_cast<int>(i));
  });
  auto raw = RawRates().find(state.range(0));
  if (raw != RawRates().end() && raw->second > 0) {
    state.counters["vs_raw"] = rate / raw->second;
  }
}
BENCHMARK(BM_PrefsSetInt)->Arg(0)->Arg(1)->MinTime(1.0);

void BM_PrefsSetString(benchmark::State& state) {
  BenchDir dir;
  auto store = engine::SqlitePreferenceStore::Open(dir.File("prefs.sqlite"), OptionsFor(state));
  const std::vector<std::string>& keys = Keys();
  const std::string tuning(200, 'T');
  Measure(state,
          [&](int64_t i) { store->SetString(keys[static_cast<size_t>(i % KEY_COUNT)], tuning); });
}
BENCHMARK(BM_PrefsSetString)->Arg(0)->MinTime(1.0);

// A 64-bit value as two ints in one transaction.
void BM_PrefsBatchedPair(benchmark::State& state) {
  BenchDir dir;
  auto store = engine::SqlitePreferenceStore::Open(dir.File("prefs.sqlite"), OptionsFor(state));
  Measure(state, [&](int64_t i) {
    std::string key = "race" + std::to_string(i % 50);
    store->Apply(engine::PrefsBatch()
                     .SetInt(key + "_lowBits", static_cast<int>(i))
                     .SetInt(key + "_highBits", static_cast<int>(i >> 32)));
  });
}
BENCHMARK(BM_PrefsBatchedPair)->Arg(0)->MinTime(1.0);

void BM_PrefsGetInt(benchmark::State& state) {
  BenchDir dir;
  auto store = engine::SqlitePreferenceStore::Open(dir.File("prefs.sqlite"), OptionsFor(state));
  const std::vector<std::string>& keys = Keys();
  engine::PrefsBatch fill;
  for (int i = 0; i < KEY_COUNT; ++i) {
    fill.SetInt(keys[static_cast<size_t>(i)], i);
  }
  store->Apply(fill);
  Measure(state, [&](int64_t i) {
    benchmark::DoNotOptimize(store->GetInt(keys[static_cast<size_t>(i % KEY_COUNT)]));
  });
}
BENCHMARK(BM_PrefsGetInt)->Arg(0)->MinTime(0.5);

}  // namespace
