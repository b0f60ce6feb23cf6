/*
 * Gives the preference store tests their scratch folder, child process, raw SQL access and shared
 * table of difficult values. A PrefValue is a variant, and SetValue and Holds branch on its kind
 * to reach the matching setter or getter, so a test can loop over AwkwardCases without knowing
 * types. RunInChild passes its result back as text through a pipe, since gtest failures recorded
 * in a forked child would not reach the parent. Helpers that run in the test process report
 * trouble with ADD_FAILURE and carry on.
 */
#include "PrefsTestSupport.h"

#include <grp.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>

namespace engine::testing {
namespace {

const uid_t NOBODY = 65534;

float FloatFromBits(uint32_t bits) {
  return std::bit_cast<float>(bits);
}

std::string Hex(const std::string& bytes) {
  std::string out;
  char buffer[4];
  // The unsigned type matters: a negative char would be widened to int and print as ffffffff
  // instead of ff, overrunning the four-byte buffer's two digits and terminator.
  for (unsigned char c : bytes) {
    std::snprintf(buffer, sizeof buffer, "%02x", c);
    out += buffer;
  }
  return out;
}

}  // namespace

TempDir::TempDir() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "citydrive-prefs-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so it needs the string's own writable buffer,
  // and the pattern holds the real name afterwards.
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "mkdtemp failed";
  }
  path_ = pattern;
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// The child writes its verdict to the pipe and exits; the parent reads to the end of the pipe,
// then collects the exit status. A child that dies by a signal or exits with a nonzero status
// gives a non-empty verdict, even if it had written nothing.
std::string RunInChild(const std::function<std::string()>& body, bool unprivileged) {
  int fds[2];
  if (pipe(fds) != 0) {
    return "pipe failed";
  }
  pid_t pid = fork();
  if (pid < 0) {
    return "fork failed";
  }
  if (pid == 0) {
    close(fds[0]);
    std::string verdict;
    // The order counts: groups and group id go first, because after setuid the process no longer
    // has the right to change them.
    if (unprivileged && geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(NOBODY) != 0 || setuid(NOBODY) != 0)) {
      verdict = "cannot drop root rights";
    } else {
      try {
        verdict = body();
      } catch (const std::exception& error) {
        verdict = std::string("unexpected exception: ") + error.what();
      }
    }
    ssize_t ignored = write(fds[1], verdict.data(), verdict.size());
    (void)ignored;
    // _exit skips static destructors, exit handlers and stdio flushing, which belong to the parent
    // and would otherwise run a second time in its forked copy.
    _exit(0);
  }
  // While the parent holds a write end open, the read loop below would never see the end of the
  // pipe.
  close(fds[1]);
  std::string verdict;
  char buffer[512];
  ssize_t got;
  // Reading comes before waitpid, since a child with a verdict larger than the pipe's buffer
  // blocks in write until someone reads.
  while ((got = read(fds[0], buffer, sizeof buffer)) > 0) {
    verdict.append(buffer, static_cast<size_t>(got));
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return "child died (status " + std::to_string(status) + ") after: " + verdict;
  }
  return verdict;
}

std::vector<std::string> QueryFile(const std::filesystem::path& path, const std::string& sql) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  // Without SQLITE_OPEN_CREATE a missing file is an error, not a new empty database.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(db);
    // SQLite usually hands out a handle even when opening fails, and it has to be closed too.
    sqlite3_close(db);
    return rows;
  }
  char* error = nullptr;
  int rc = sqlite3_exec(
      db, sql.c_str(),
      [](void* out, int columns, char** values, char**) {
        // A NULL value becomes the text "NULL", so it looks the same as a stored string of that
        // spelling. Returning 0 tells sqlite3_exec to go on with the next row.
        static_cast<std::vector<std::string>*>(out)->emplace_back(
            columns > 0 && values[0] ? values[0] : "NULL");
        return 0;
      },
      &rows, &error);
  if (rc != SQLITE_OK) {
    ADD_FAILURE() << sql << ": " << (error ? error : "?");
  }
  sqlite3_free(error);
  sqlite3_close(db);
  return rows;
}

const std::vector<PrefsCase>& AwkwardCases() {
  // Strings with a NUL inside are given an explicit length, as the plain constructor would stop at
  // the NUL: "before\0after" is 6 + 1 + 5 = 12 bytes. The NaN cases are built from bits so that
  // their exact payload is known.
  static const std::vector<PrefsCase> cases = {
      {"IntZero", "zero", 0},
      {"IntMinusOne", "minus one", -1},
      {"IntMin", "int min", INT_MIN},
      {"IntMax", "int max", INT_MAX},
      {"FloatTenth", "fuel", 0.1f},
      {"FloatNegativeZero", "negative zero", -0.0f},
      {"FloatSmallestSubnormal", "subnormal", std::numeric_limits<float>::denorm_min()},
      {"FloatLargest", "largest", std::numeric_limits<float>::max()},
      {"FloatInfinity", "infinity", -std::numeric_limits<float>::infinity()},
      {"FloatNaNPayload", "nan", FloatFromBits(0x7fc12345u)},
      {"FloatSignallingNaN", "snan", FloatFromBits(0xff800001u)},
      {"FloatUgly", "distance", 16777217.0f / 3.0f},
      {"StringEmpty", "empty", std::string()},
      {"StringBars", "tuning", std::string("|a||b|")},
      {"StringBase64", "base64", std::string("eyJ3aGVlbHMiOjR9+/==")},
      {"StringNonAscii", "non-ascii", std::string("Grüße, 東京 🚗 ñ")},
      {"StringNul", "nul", std::string("before\0after", 12)},
      {"StringInvalidUtf8", "raw bytes", std::string("\xff\xfe\x80 x")},
      {"StringLong", "long", std::string(100000, 'z')},
      {"KeyHashed", "-1664220650", 42},
      {"KeyEmpty", "", std::string("value of the empty key")},
      {"KeyNonAscii", "ключ_车_🔑", 7},
      {"KeyWithBar", "a|b", std::string("|")},
      {"KeySqlLike", "x'); DROP TABLE prefs; --", 3},
      {"KeyNul", std::string("k\0ey", 4), 0.5f},
  };
  return cases;
}

void SetValue(PreferenceStore& store, const std::string& key, const PrefValue& value) {
  if (const int* number = std::get_if<int>(&value)) {
    store.SetInt(key, *number);
  } else if (const float* real = std::get_if<float>(&value)) {
    store.SetFloat(key, *real);
  } else {
    store.SetString(key, std::get<std::string>(value));
  }
}

::testing::AssertionResult Holds(const PreferenceStore& store, const std::string& key,
                                 const std::optional<PrefValue>& expected) {
  if (!expected) {
    if (store.HasKey(key)) {
      return ::testing::AssertionFailure() << "key '" << key << "' should be missing";
    }
    return ::testing::AssertionSuccess();
  }
  if (!store.HasKey(key)) {
    return ::testing::AssertionFailure() << "key '" << key << "' is missing";
  }
  // The default differs from the expected value, so a match proves it was stored.
  if (const int* number = std::get_if<int>(&*expected)) {
    // ~n differs from n for every int, for example 0 gives -1.
    int got = store.GetInt(key, ~*number);
    if (got != *number) {
      return ::testing::AssertionFailure()
             << "key '" << key << "' holds int " << got << ", expected " << *number;
    }
  } else if (const float* real = std::get_if<float>(&*expected)) {
    // Comparing bits tells -0.0f from 0.0f and lets a NaN match itself, neither of which == does.
    // For -0.0f the bits are 80000000 and the default passed in is 80000001.
    uint32_t bits = std::bit_cast<uint32_t>(*real);
    uint32_t got = std::bit_cast<uint32_t>(store.GetFloat(key, FloatFromBits(bits ^ 1u)));
    if (got != bits) {
      return ::testing::AssertionFailure()
             << "key '" << key << "' holds float bits " << std::hex << got << ", expected " << bits;
    }
  } else {
    const std::string& text = std::get<std::string>(*expected);
    std::string got = store.GetString(key, text + "?");
    if (got != text) {
      return ::testing::AssertionFailure()
             << "key '" << key << "' holds " << Hex(got) << ", expected " << Hex(text);
    }
  }
  return ::testing::AssertionSuccess();
}

std::string Describe(const PrefValue& value) {
  if (const int* number = std::get_if<int>(&value)) {
    return "int " + std::to_string(*number);
  }
  if (const float* real = std::get_if<float>(&value)) {
    char buffer[32];
    // Bits are padded to eight digits, so 1.0f reads "float bits 3f800000" and NaNs with different
    // payloads stay distinguishable.
    std::snprintf(buffer, sizeof buffer, "float bits %08" PRIx32, std::bit_cast<uint32_t>(*real));
    return buffer;
  }
  return "string " + Hex(std::get<std::string>(value));
}

}  // namespace engine::testing
