// A writer process is killed at random moments; each time the file must be sound, hold every
// value whose set had returned, and hold each batch (a 64-bit value in two ints) whole or not
// at all.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <map>
#include <random>
#include <set>

#include "PrefsTestSupport.h"
#include "engine/core/Log.h"
#include "engine/prefs/SqlitePreferenceStore.h"

namespace engine {
namespace {

using testing::Holds;
using testing::QueryFile;

const int KILLS = 30;
const uint64_t OPS_PER_ROUND = 1'000'000;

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
  prctl(PR_SET_PDEATHSIG, SIGKILL);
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
  std::optional<uint64_t> lastReported;
  int status = 0;
};

Round RunAndKill(const std::filesystem::path& path, uint64_t firstOp,
                 std::chrono::microseconds killAfter) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    RunWriter(path, firstOp, fds[1]);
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
    round.lastReported = reports[got / sizeof(uint64_t) - 1];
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
  for (int kill = 0; kill < KILLS; ++kill) {
    const uint64_t firstOp = static_cast<uint64_t>(kill) * OPS_PER_ROUND;
    // Every fifth kill lands while the writer is still opening the file.
    auto killAfter =
        std::chrono::microseconds(kill % 5 == 0 ? delayUs(random) / 20 : delayUs(random));
    Round round = RunAndKill(path, firstOp, killAfter);
    ASSERT_TRUE(WIFSIGNALED(round.status) && WTERMSIG(round.status) == SIGKILL)
        << "the writer stopped by itself, status " << round.status;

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

}  // namespace
}  // namespace engine
