// Preference writes of the SQLite store beside the same single-row write done with raw SQLite
// (same file system, same table, same pragmas). The two alternate inside one loop, so machine
// load hits both alike. Goal: store p99 <= 200 us and store throughput >= 0.8x raw ("vs_raw").
// Argument 0: synchronous=NORMAL (the store's default), 1: synchronous=FULL.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "engine/prefs/SqlitePreferenceStore.h"

namespace {

// Writes cycle through this many names, so once a run has passed a thousand sets, each further one
// updates an existing row and the table stops growing.
const int KEY_COUNT = 1000;

class BenchDir {
 public:
  BenchDir() {
    // mkdtemp overwrites the six X characters in place, so the pattern is a mutable string that
    // holds the new directory's name afterwards.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "citydrive-prefs-bench-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::filesystem::temp_directory_path().string();
  }
  // The destructor deletes the directory, so a copy would remove it while the original still uses
  // it.
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;
  ~BenchDir() {
    // With an error code, remove_all reports a file system failure there and does not throw it out
    // of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::filesystem::path File(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// The names are made once, on the first call; later calls cost a remainder and an index. The
// counter may run past the end: 1234 gives "Coin234". It must not be negative, because a negative
// remainder would become a huge index.
const std::string& KeyAt(int64_t i) {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> made;
    made.reserve(KEY_COUNT);
    for (int k = 0; k < KEY_COUNT; ++k) {
      made.push_back("Coin" + std::to_string(k));
    }
    return made;
  }();
  return keys[static_cast<size_t>(i % KEY_COUNT)];
}

// The least a hand-written store could do per set: one prepared upsert in autocommit mode.
class RawWriter {
 public:
  RawWriter(const std::filesystem::path& path, bool syncEveryCommit) {
    sqlite3_open(path.c_str(), &db_);
    Exec("PRAGMA journal_mode=WAL");
    Exec(syncEveryCommit ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
    Exec(
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
        "value NOT NULL) WITHOUT ROWID");
    // Prepared after the table exists, since SQLite checks the names against the schema here. The
    // conflict clause turns the second write of a key into an update, and -1 means the text runs
    // to its terminating zero.
    sqlite3_prepare_v2(db_,
                       "INSERT INTO prefs(key, kind, value) VALUES(?1, 0, ?2) ON CONFLICT(key) "
                       "DO UPDATE SET kind = excluded.kind, value = excluded.value",
                       -1, &insert_, nullptr);
  }
  RawWriter(const RawWriter&) = delete;
  RawWriter& operator=(const RawWriter&) = delete;
  ~RawWriter() {
    // The statement goes first: sqlite3_close refuses to close a connection that still has one
    // open.
    sqlite3_finalize(insert_);
    sqlite3_close(db_);
  }

  bool Write(const std::string& key, int64_t value) {
    // SQLITE_STATIC makes SQLite use the caller's bytes without a copy. That holds because the
    // step below runs before this call returns.
    sqlite3_bind_text(insert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int64(insert_, 2, value);
    bool done = sqlite3_step(insert_) == SQLITE_DONE;
    // A stepped statement takes no new bindings until it is reset, so without this the next Write
    // would fail. The result is read beforehand.
    sqlite3_reset(insert_);
    return done;
  }

 private:
  void Exec(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
};

class Latencies {
 public:
  template <typename Call>
  void Time(Call call) {
    // The interval is computed before push_back stores it, so growing the vector is not part of
    // any sample.
    auto start = std::chrono::steady_clock::now();
    call();
    samplesUs_.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
  }

  // Adds rate, p50 and p99 counters under `prefix`; returns the rate in calls per second.
  double Report(benchmark::State& state, const std::string& prefix) {
    // Without samples no counters are added, and the rate of 0 makes a ratio built on it come out
    // as 0 too.
    if (samplesUs_.empty()) {
      return 0.0;
    }
    double totalUs = std::accumulate(samplesUs_.begin(), samplesUs_.end(), 0.0);
    std::sort(samplesUs_.begin(), samplesUs_.end());
    // Needs the sorted samples. The index is cut down to a whole number: 150 samples at 0.99 give
    // 148.5, so index 148. The min keeps a fraction of 1 inside the vector.
    auto at = [&](double fraction) {
      size_t index = static_cast<size_t>(fraction * static_cast<double>(samplesUs_.size()));
      return samplesUs_[std::min(samplesUs_.size() - 1, index)];
    };
    // Counts the time inside the calls alone, not the loop around them: 500 samples adding up to
    // 10,000 us give 50,000 calls per second.
    double rate = totalUs > 0 ? static_cast<double>(samplesUs_.size()) * 1e6 / totalUs : 0.0;
    state.counters[prefix + "sets_per_s"] = rate;
    state.counters[prefix + "p50_us"] = at(0.50);
    state.counters[prefix + "p99_us"] = at(0.99);
    return rate;
  }

 private:
  std::vector<double> samplesUs_;
};

engine::SqlitePreferenceStore::Options OptionsFor(const benchmark::State& state) {
  engine::SqlitePreferenceStore::Options options;
  options.syncEveryCommit = state.range(0) != 0;
  return options;
}

void BM_PrefsSetIntBesideRaw(benchmark::State& state) {
  // Declared before the store and the raw writer, so it is destroyed after them and the files are
  // removed once both are gone.
  BenchDir dir;
  auto store = engine::SqlitePreferenceStore::Open(dir.File("prefs.sqlite"), OptionsFor(state));
  RawWriter raw(dir.File("raw.sqlite"), state.range(0) != 0);
  Latencies storeTimes;
  Latencies rawTimes;
  int64_t i = 0;
  for (auto _ : state) {
    // Looked up outside both timed calls, so neither side pays for it.
    const std::string& key = KeyAt(i);
    storeTimes.Time([&] { store->SetInt(key, static_cast<int>(i)); });
    rawTimes.Time([&] {
      if (!raw.Write(key, i)) {
        state.SkipWithError("raw write failed");
      }
    });
    ++i;
  }
  double storeRate = storeTimes.Report(state, "store_");
  double rawRate = rawTimes.Report(state, "raw_");
  // Above 1 the store is the faster one: 40,000 against 50,000 sets per second gives 0.8.
  state.counters["vs_raw"] = rawRate > 0 ? storeRate / rawRate : 0.0;
}
// Wall time, because a commit can wait for the disk and CPU time would leave that wait out.
BENCHMARK(BM_PrefsSetIntBesideRaw)->Arg(0)->Arg(1)->MinTime(2.0)->UseRealTime();

void BM_PrefsSetString(benchmark::State& state) {
  BenchDir dir;
  auto store = engine::SqlitePreferenceStore::Open(dir.File("prefs.sqlite"), OptionsFor(state));
  // A changing value: SQLite skips the write when a row is rewritten unchanged.
  std::string tuning(200, 'T');
  Latencies times;
  int64_t i = 0;
  for (auto _ : state) {
    // Overwrites exactly 20 characters, so the length stays 200: 42 becomes "42" and 18 bars. The
    // padding is added first so that substr has at least 20 characters to cut from.
    tuning.replace(0, 20, std::to_string(i).append(20, '|').substr(0, 20));
    times.Time([&] { store->SetString(KeyAt(i), tuning); });
    ++i;
  }
  times.Report(state, "");
}
BENCHMARK(BM_PrefsSetString)->Arg(0)->MinTime(1.0)->UseRealTime();

// A 64-bit value as two ints in one transaction.
void BM_PrefsBatchedPair(benchmark::State& state) {
  BenchDir dir;
  auto store = engine::SqlitePreferenceStore::Open(dir.File("prefs.sqlite"), OptionsFor(state));
  Latencies times;
  int64_t i = 0;
  for (auto _ : state) {
    // Fifty names with two keys each, so the table stops at 100 rows: step 53 writes
    // "race3_lowBits" and "race3_highBits" again. Building the keys and the batch stays outside
    // the timing.
    std::string key = "race" + std::to_string(i % 50);
    engine::PrefsBatch batch;
    batch.SetInt(key + "_lowBits", static_cast<int>(i)).SetInt(key + "_highBits", 1);
    times.Time([&] { store->Apply(batch); });
    ++i;
  }
  times.Report(state, "");
}
BENCHMARK(BM_PrefsBatchedPair)->Arg(0)->MinTime(1.0)->UseRealTime();

void BM_PrefsGetInt(benchmark::State& state) {
  BenchDir dir;
  auto store = engine::SqlitePreferenceStore::Open(dir.File("prefs.sqlite"), OptionsFor(state));
  // Every key is stored before the loop, so the reads look up keys that were written.
  engine::PrefsBatch fill;
  for (int k = 0; k < KEY_COUNT; ++k) {
    fill.SetInt(KeyAt(k), k);
  }
  store->Apply(fill);
  int64_t i = 0;
  for (auto _ : state) {
    // Keeps the compiler from dropping a read whose result nothing uses.
    benchmark::DoNotOptimize(store->GetInt(KeyAt(i++)));
  }
  state.SetItemsProcessed(i);
}
BENCHMARK(BM_PrefsGetInt)->Arg(0)->MinTime(0.5);

}  // namespace
