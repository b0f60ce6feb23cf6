// A writer process is killed at random moments; each time the file must be sound, hold every
// value whose set had returned, and hold each batch (a 64-bit value in two ints) whole or not
// at all. Also killed: three connections writing the one file at once (as the game's progress,
// services and services database do), a Clear() in flight, and the move of a corrupt file
// aside. CITYDRIVE_PREFS_KILLS sets the number of kills per test (default 30) and
// CITYDRIVE_PREFS_KILL_SECONDS a time past which a test stops killing (default: none).
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "PrefsTestSupport.h"
#include "engine/core/Log.h"
#include "engine/prefs/SqlitePreferenceStore.h"

namespace engine {
namespace {

using testing::Holds;
using testing::QueryFile;

const uint64_t OPS_PER_ROUND = 1'000'000;

// How many kills a test makes: the count from the environment, cut short by its time budget.
class KillBudget {
 public:
  // `share` of the time budget is this test's.
  explicit KillBudget(double share = 1.0) : start_(std::chrono::steady_clock::now()) {
    const char* kills = std::getenv("CITYDRIVE_PREFS_KILLS");
    const char* seconds = std::getenv("CITYDRIVE_PREFS_KILL_SECONDS");
    count_ = kills ? std::max(1, std::atoi(kills)) : 30;
    seconds_ = seconds ? std::atof(seconds) * share : 0;
  }
  // False once the count is done or the time is up (after at least five kills).
  bool More(int done) const {
    if (done >= count_) {
      return false;
    }
    std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start_;
    return seconds_ <= 0 || done < 5 || spent.count() < seconds_;
  }

 private:
  std::chrono::steady_clock::time_point start_;
  int count_;
  double seconds_;
};

// The writer's i-th operation; the parent replays the same sequence to know what to expect.
PrefsBatch OpAt(uint64_t i) {
  PrefsBatch batch;
  switch (i % 6) {
    case 0:
      batch.SetInt("count", static_cast<int>(i));
      break;
    case 1:
      batch.SetString("name/" + std::to_string(i / 6 % 7), "|" + std::to_string(i) + "|Grüße 🚗|");
      break;
    case 2: {
      uint64_t value = i * 0x9E3779B97F4A7C15ull;
      std::string key = "race/" + std::to_string(i / 6 % 5);
      batch.SetInt(key + "_lowBits", static_cast<int>(static_cast<uint32_t>(value)))
          .SetInt(key + "_highBits", static_cast<int>(static_cast<uint32_t>(value >> 32)));
      break;
    }
    case 3:
      batch.SetFloat("float/" + std::to_string(i / 6 % 3),
                     std::bit_cast<float>(static_cast<uint32_t>(i * 2654435761u)));
      break;
    case 4:
      batch.DeleteKey("name/" + std::to_string((i / 6 + 3) % 7));
      break;
    default: {
      std::string slot = std::to_string(i / 6 % 4);
      batch.SetInt("mix/int" + slot, static_cast<int>(i))
          .SetString("mix/text" + slot, std::string(i % 300, 'x'))
          .SetFloat("mix/float" + slot, static_cast<float>(i) * 0.25f)
          .DeleteKey("count");
      break;
    }
  }
  return batch;
}

// Single entries go through the plain setters, so both commit paths are killed mid-way.
void Perform(PreferenceStore& store, const PrefsBatch& op) {
  if (op.Entries().size() > 1) {
    store.Apply(op);
    return;
  }
  const PrefsBatch::Entry& entry = op.Entries()[0];
  if (!entry.value) {
    store.DeleteKey(entry.key);
  } else if (const int* number = std::get_if<int>(&*entry.value)) {
    store.SetInt(entry.key, *number);
  } else if (const float* real = std::get_if<float>(&*entry.value)) {
    store.SetFloat(entry.key, *real);
  } else {
    store.SetString(entry.key, std::get<std::string>(*entry.value));
  }
}

[[noreturn]] void RunWriter(const std::filesystem::path& path, uint64_t firstOp, int reportFd) {
  try {
    auto store = SqlitePreferenceStore::Open(path);
    for (uint64_t i = firstOp; i < firstOp + OPS_PER_ROUND; ++i) {
      Perform(*store, OpAt(i));
      if (write(reportFd, &i, sizeof i) != sizeof i) {
        _exit(4);
      }
    }
    _exit(0);
  } catch (...) {
    _exit(3);
  }
}

using Model = std::map<std::string, PrefValue>;

void ApplyTo(Model& model, const PrefsBatch& op) {
  for (const PrefsBatch::Entry& entry : op.Entries()) {
    if (entry.value) {
      model.insert_or_assign(entry.key, *entry.value);
    } else {
      model.erase(entry.key);
    }
  }
}

// Whether the store holds exactly `model` over the keys the writer ever touches.
bool Matches(const PreferenceStore& store, const Model& model, const std::set<std::string>& touched,
             size_t rowCount) {
  if (rowCount != model.size()) {
    return false;
  }
  for (const std::string& key : touched) {
    auto found = model.find(key);
    std::optional<PrefValue> expected;
    if (found != model.end()) {
      expected = found->second;
    }
    if (!Holds(store, key, expected)) {
      return false;
    }
  }
  return true;
}

struct Round {
  std::vector<uint64_t> reports;
  std::optional<uint64_t> lastReported;
  int status = 0;
};

// Forks `writer` (which reports progress as 64-bit numbers on the descriptor it gets), kills it
// with SIGKILL after `killAfter` and returns everything it reported.
Round RunAndKill(const std::function<void(int reportFd)>& writer,
                 std::chrono::microseconds killAfter) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    writer(fds[1]);
    _exit(0);
  }
  close(fds[1]);
  Round round;
  auto readReports = [&](int timeoutMs) {
    pollfd poller{fds[0], POLLIN, 0};
    if (poll(&poller, 1, timeoutMs) <= 0) {
      return false;
    }
    uint64_t reports[512];
    ssize_t got = read(fds[0], reports, sizeof reports);
    if (got <= 0) {
      return false;
    }
    // Reports are whole: each is one write far below the pipe's atomic size.
    EXPECT_EQ(got % static_cast<ssize_t>(sizeof(uint64_t)), 0);
    round.reports.insert(round.reports.end(), reports, reports + got / sizeof(uint64_t));
    round.lastReported = round.reports.back();
    return true;
  };
  auto deadline = std::chrono::steady_clock::now() + killAfter;
  while (std::chrono::steady_clock::now() < deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    readReports(static_cast<int>(left.count()));
  }
  kill(pid, SIGKILL);
  while (readReports(-1)) {
  }
  close(fds[0]);
  waitpid(pid, &round.status, 0);
  return round;
}

void Report(int fd, uint64_t value) {
  if (write(fd, &value, sizeof value) != sizeof value) {
    _exit(4);
  }
}

bool Killed(const Round& round) {
  return WIFSIGNALED(round.status) && WTERMSIG(round.status) == SIGKILL;
}

TEST(SqlitePreferenceStoreCrashTest, KilledWriterLosesNothingThatReturnedAndTearsNoBatch) {
  testing::TempDir dir;
  const std::filesystem::path path = dir.File("prefs.sqlite");
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("kill times from seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayUs(0, 20000);
  // One cycle of OpAt reaches every key the writer uses.
  std::set<std::string> touched;
  for (uint64_t i = 0; i < uint64_t{6} * 7 * 5 * 4 * 3; ++i) {
    for (const PrefsBatch::Entry& entry : OpAt(i).Entries()) {
      touched.insert(entry.key);
    }
  }

  Model confirmed;
  uint64_t completed = 0;
  KillBudget budget(0.5);
  for (int kill = 0; budget.More(kill); ++kill) {
    const uint64_t firstOp = static_cast<uint64_t>(kill) * OPS_PER_ROUND;
    // Every fifth kill lands while the writer is still opening the file.
    auto killAfter =
        std::chrono::microseconds(kill % 5 == 0 ? delayUs(random) / 20 : delayUs(random));
    Round round = RunAndKill([&](int fd) { RunWriter(path, firstOp, fd); }, killAfter);
    ASSERT_TRUE(Killed(round)) << "the writer stopped by itself, status " << round.status;

    uint64_t pendingOp = firstOp;
    if (round.lastReported) {
      for (uint64_t i = firstOp; i <= *round.lastReported; ++i) {
        ApplyTo(confirmed, OpAt(i));
      }
      completed += *round.lastReported - firstOp + 1;
      pendingOp = *round.lastReported + 1;
    }
    SCOPED_TRACE("kill " + std::to_string(kill) + " after op " + std::to_string(pendingOp));

    if (!std::filesystem::exists(path)) {
      ASSERT_TRUE(confirmed.empty());
      continue;
    }
    ASSERT_EQ(QueryFile(path, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    // A writer killed while creating the file may leave it without the table yet.
    size_t rowCount = 0;
    if (QueryFile(path, "SELECT count(*) FROM sqlite_master WHERE name = 'prefs'") ==
        std::vector<std::string>{"1"}) {
      rowCount = std::stoul(QueryFile(path, "SELECT count(*) FROM prefs").at(0));
    }
    LogCapture log;
    auto store = SqlitePreferenceStore::Open(path);
    // The op in flight at the kill may or may not have committed, but only as a whole.
    Model withPending = confirmed;
    ApplyTo(withPending, OpAt(pendingOp));
    if (Matches(*store, withPending, touched, rowCount)) {
      confirmed = withPending;
    } else {
      ASSERT_TRUE(Matches(*store, confirmed, touched, rowCount))
          << "the file holds neither the state before nor after op " << pendingOp;
    }
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.File("prefs.sqlite.corrupt-1")));
  // Guards the test itself: the kills must have hit a writer that was really writing.
  EXPECT_GT(completed, 100u);
}

// The game keeps three connections on its one file: the progress store, the services' store and
// the services database. Each writer thread here stands for one, writing a pair of keys in one
// batch per step; a busy file is waited for and the step tried again, as the game's would be.
TEST(SqlitePreferenceStoreCrashTest, ThreeConnectionsWritingAtOnceLoseNothingThatReturned) {
  testing::TempDir dir;
  const std::filesystem::path path = dir.File("prefs.sqlite");
  SqlitePreferenceStore::Open(path);
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> delayUs(2000, 30000);
  constexpr int CONNECTIONS = 3;
  std::map<int, uint64_t> confirmed;  // per connection, the last step that returned
  uint64_t completed = 0;
  KillBudget budget(1.0 / 6);
  for (int kill = 0; budget.More(kill); ++kill) {
    Round round = RunAndKill(
        [&](int fd) {
          std::vector<std::thread> threads;
          for (int c = 0; c < CONNECTIONS; ++c) {
            threads.emplace_back([&, c] {
              auto store = SqlitePreferenceStore::Open(path);
              std::string prefix = "c" + std::to_string(c) + "/";
              for (uint64_t step = confirmed[c] + 1;; ++step) {
                PrefsBatch batch;
                batch.SetInt(prefix + "a", static_cast<int>(step))
                    .SetInt(prefix + "b", static_cast<int>(step));
                try {
                  store->Apply(batch);
                } catch (const PrefsWriteError&) {
                  --step;  // busy: the same step again
                  continue;
                }
                Report(fd, (uint64_t{static_cast<unsigned>(c)} << 56) | step);
              }
            });
          }
          for (std::thread& t : threads) {
            t.join();
          }
        },
        std::chrono::microseconds(delayUs(random)));
    ASSERT_TRUE(Killed(round));
    std::map<int, uint64_t> reported = confirmed;
    for (uint64_t r : round.reports) {
      int c = static_cast<int>(r >> 56);
      reported[c] = std::max(reported[c], r & ((uint64_t{1} << 56) - 1));
    }
    ASSERT_EQ(QueryFile(path, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    auto store = SqlitePreferenceStore::Open(path);
    for (int c = 0; c < CONNECTIONS; ++c) {
      std::string prefix = "c" + std::to_string(c) + "/";
      auto a = static_cast<uint64_t>(store->GetInt(prefix + "a"));
      EXPECT_EQ(store->GetInt(prefix + "b"), static_cast<int>(a)) << "a torn batch";
      // What returned is there; the step in flight may have committed too.
      EXPECT_TRUE(a == reported[c] || a == reported[c] + 1)
          << "connection " << c << " holds step " << a << ", reported " << reported[c];
      completed += a - confirmed[c];
      confirmed[c] = a;
    }
  }
  EXPECT_GT(completed, 10u) << "the kills hit writers that were really writing";
}

// Clear() empties the store in one step: a kill while it runs leaves the full set or nothing.
TEST(SqlitePreferenceStoreCrashTest, AKillDuringClearLeavesAllOrNothing) {
  testing::TempDir dir;
  const std::filesystem::path path = dir.File("prefs.sqlite");
  constexpr int KEYS = 100;
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> delayUs(2000, 40000);
  int clears = 0;
  KillBudget budget(1.0 / 6);
  for (int kill = 0; budget.More(kill); ++kill) {
    Round round = RunAndKill(
        [&](int fd) {
          auto store = SqlitePreferenceStore::Open(path);
          for (uint64_t fill = 1;; ++fill) {
            PrefsBatch batch;
            for (int k = 0; k < KEYS; ++k) {
              batch.SetString("key/" + std::to_string(k), std::string(64, 'v'));
            }
            store->Apply(batch);
            Report(fd, fill * 2);
            store->DeleteAll();
            Report(fd, fill * 2 + 1);
          }
        },
        std::chrono::microseconds(delayUs(random)));
    ASSERT_TRUE(Killed(round));
    for (uint64_t r : round.reports) {
      clears += r % 2;
    }
    ASSERT_EQ(QueryFile(path, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    if (QueryFile(path, "SELECT count(*) FROM sqlite_master WHERE name = 'prefs'") ==
        std::vector<std::string>{"1"}) {
      std::string rows = QueryFile(path, "SELECT count(*) FROM prefs").at(0);
      EXPECT_TRUE(rows == "0" || rows == std::to_string(KEYS)) << rows << " rows";
    }
  }
  // A loaded machine slows the writer, so the guard asks only that some kill came after a clear.
  EXPECT_GT(clears, 0) << "the kills hit a writer that was really clearing";
}

// A damaged file and its log are moved aside before a fresh store takes their place: killed at
// any moment of that, the damaged bytes of both are still there, at the path or beside it, and
// the next open neither replays nor resets the log.
TEST(SqlitePreferenceStoreCrashTest, AKillWhileACorruptFileIsMovedAsideLosesNoByteOfIt) {
  testing::TempDir dir;
  const std::filesystem::path path = dir.File("prefs.sqlite");
  std::filesystem::path log = path;
  log += "-wal";
  std::string damaged = "SQLite format 3";
  damaged.resize(8192, '\x5a');
  const std::string damagedLog(4096, '\x77');
  auto readFile = [](const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> delayUs(0, 3000);
  KillBudget budget(1.0 / 6);
  for (int kill = 0; budget.More(kill); ++kill) {
    std::filesystem::remove_all(dir.Path());
    std::filesystem::create_directories(dir.Path());
    std::ofstream(path, std::ios::binary) << damaged;
    std::ofstream(log, std::ios::binary) << damagedLog;
    Round round = RunAndKill(
        [&](int fd) {
          Log::SetConsoleEnabled(false);
          for (;;) {
            SqlitePreferenceStore::Open(path);
            Report(fd, 1);
          }
        },
        std::chrono::microseconds(delayUs(random)));
    ASSERT_TRUE(Killed(round));
    auto copiesOf = [&](const std::string& bytes) {
      int copies = 0;
      for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        copies += readFile(entry.path()) == bytes;
      }
      return copies;
    };
    EXPECT_EQ(copiesOf(damaged), 1) << "the damaged file, byte for byte, at the path or aside";
    EXPECT_EQ(copiesOf(damagedLog), 1) << "its log, byte for byte, at the path or aside";
    LogCapture capture;
    auto store = SqlitePreferenceStore::Open(path);
    store->SetInt("after", 1);
    EXPECT_EQ(store->GetInt("after"), 1);
    EXPECT_EQ(copiesOf(damagedLog), 1) << "the next open kept the log it found";
  }
}

}  // namespace
}  // namespace engine
