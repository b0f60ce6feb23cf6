/*
 * Drives the SQLite preference store through its public calls and then checks the outcome from
 * outside: by reopening the file, querying it over a separate connection, reading raw bytes, or
 * listing the folder. Tests share a fixture that gives each one its own temporary folder and
 * silences the console log, while a LogCapture inspects what was logged. Cases needing dropped
 * rights or a process-wide limit run in a forked child that returns a verdict string, empty for
 * success. The corrupt-file cases are one parameterized test fed by small maker functions, each
 * leaving a different kind of unusable file at the path.
 */
#include "engine/prefs/SqlitePreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>

#include "PrefsTestSupport.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using testing::AwkwardCases;
using testing::Holds;
using testing::QueryFile;
using testing::RunInChild;
using testing::SetValue;
using testing::TempDir;

// A file that cannot be opened reads as an empty string, so comparing the result with non-empty
// content also proves that the file exists.
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file before
// the next step opens it.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Uses += because / would add a folder level: for prefs.sqlite and n = 1 the result is
// prefs.sqlite.corrupt-1 in the same folder.
std::filesystem::path Aside(const std::filesystem::path& path, int n) {
  std::filesystem::path aside = path;
  aside += ".corrupt-" + std::to_string(n);
  return aside;
}

// In a child: the verdict of one check, so the child can stop at the first failure.
#define CHILD_CHECK(condition, what) \
  if (!(condition)) {                \
    return std::string(what);        \
  }

class SqlitePreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetConsoleEnabled(false); }
  void TearDown() override { Log::SetConsoleEnabled(true); }

  // Must stay declared before path_, whose initializer calls it; members are built in declaration
  // order.
  TempDir dir_;
  std::filesystem::path path_ = dir_.File("prefs.sqlite");
};

TEST_F(SqlitePreferenceStoreTest, ReopenKeepsEveryAwkwardValue) {
  {
    // The inner scope destroys this store before the second one opens, so the values checked below
    // come from the file and not from the first object's memory.
    auto store = SqlitePreferenceStore::Open(path_);
    for (const auto& testCase : AwkwardCases()) {
      SetValue(*store, testCase.key, testCase.value);
    }
    store->Apply(PrefsBatch().SetInt("pair_lowBits", 1).SetInt("pair_highBits", -2));
  }
  auto reopened = SqlitePreferenceStore::Open(path_);
  for (const auto& testCase : AwkwardCases()) {
    EXPECT_TRUE(Holds(*reopened, testCase.key, testCase.value)) << testCase.name;
  }
  EXPECT_TRUE(Holds(*reopened, "pair_lowBits", 1));
  EXPECT_TRUE(Holds(*reopened, "pair_highBits", -2));
}

TEST_F(SqlitePreferenceStoreTest, OpenCreatesTheFoldersAndUsesAWriteAheadLog) {
  std::filesystem::path nested = dir_.File("data/citydrive/prefs.sqlite");
  auto store = SqlitePreferenceStore::Open(nested);
  store->SetInt("x", 1);
  EXPECT_TRUE(std::filesystem::exists(nested));
  EXPECT_EQ(store->Path(), nested);
  EXPECT_FALSE(store->IsReadOnly());
  // Write-ahead mode is recorded in the database file itself, which is why a separate connection
  // can ask for it.
  EXPECT_EQ(QueryFile(nested, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

TEST_F(SqlitePreferenceStoreTest, EverySetIsCommittedBeforeItReturns) {
  auto store = SqlitePreferenceStore::Open(path_);
  store->SetInt("Coin1", 5);
  // Another connection sees only committed data, so nothing may wait for a later flush.
  EXPECT_EQ(QueryFile(path_, "SELECT count(*) FROM prefs"), std::vector<std::string>{"1"});
  // The counts follow the rows: one for Coin1, three once the batch adds its two, two after the
  // delete.
  store->Apply(PrefsBatch().SetInt("a_lowBits", 1).SetInt("a_highBits", 2));
  EXPECT_EQ(QueryFile(path_, "SELECT count(*) FROM prefs"), std::vector<std::string>{"3"});
  store->DeleteKey("Coin1");
  EXPECT_EQ(QueryFile(path_, "SELECT count(*) FROM prefs"), std::vector<std::string>{"2"});
}

TEST_F(SqlitePreferenceStoreTest, OpenThrowsWhenTheFolderCannotBeMade) {
  // A regular file stands where a parent folder is needed, so creating the folder fails even for
  // root, and no permission change or child process is required.
  WriteBytes(dir_.File("file"), "not a folder");
  EXPECT_THROW(SqlitePreferenceStore::Open(dir_.File("file/prefs.sqlite")), PrefsWriteError);
}

// A folder at the path (directly or through a link) is the user's data: refused, never moved.
TEST_F(SqlitePreferenceStoreTest, AFolderIsRefusedAndLeftAsItIs) {
  std::filesystem::path folder = dir_.File("mysaves");
  std::filesystem::create_directories(folder);
  WriteBytes(folder / "letter.txt", "keep me");
  std::filesystem::path link = dir_.File("link");
  std::filesystem::create_directory_symlink(folder, link);
  for (const std::filesystem::path& path : {folder, link}) {
    // Caught by hand instead of with EXPECT_THROW because the message is checked as well as the
    // type.
    try {
      SqlitePreferenceStore::Open(path);
      ADD_FAILURE() << path << " was opened";
    } catch (const PrefsPathError& e) {
      EXPECT_NE(std::string(e.what()).find("is a folder"), std::string::npos) << e.what();
    }
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no defined order, so the names are sorted before the comparison. The
  // exact list also rules out a moved copy or a log file left beside the folder.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"link", "mysaves"}));
  EXPECT_EQ(ReadBytes(folder / "letter.txt"), "keep me");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

TEST_F(SqlitePreferenceStoreTest, ReadOnlyFileRefusesWritesAndKeepsTheOldValue) {
  {
    // Closed before the permissions change, so the child opens the protected file anew instead of
    // inheriting a connection that could already write.
    auto store = SqlitePreferenceStore::Open(path_);
    store->SetString("player_nickname", "Ana");
  }
  // The folder stays writable, as a home folder is; only the file is protected.
  std::filesystem::permissions(dir_.Path(), std::filesystem::perms::all);
  std::filesystem::permissions(path_, std::filesystem::perms::owner_read |
                                          std::filesystem::perms::group_read |
                                          std::filesystem::perms::others_read);
  std::string verdict = RunInChild(
      [&]() -> std::string {
        LogCapture log;
        auto store = SqlitePreferenceStore::Open(path_);
        CHILD_CHECK(store->IsReadOnly(), "the store does not know it is read-only");
        CHILD_CHECK(log.Contains(LogLevel::WARNING, path_.string()), "no log line names the file");
        CHILD_CHECK(store->GetString("player_nickname") == "Ana", "old value unreadable");
        try {
          store->SetString("player_nickname", "Bob");
          return "a write to a read-only file did not throw";
        } catch (const PrefsWriteError&) {
        }
        try {
          store->Apply(PrefsBatch().SetInt("a", 1).SetInt("b", 2));
          return "a batch on a read-only file did not throw";
        } catch (const PrefsWriteError&) {
        }
        CHILD_CHECK(store->GetString("player_nickname") == "Ana", "old value lost");
        CHILD_CHECK(!store->HasKey("a"), "part of a refused batch is there");
        return "";
      },
      /*unprivileged=*/true);
  EXPECT_EQ(verdict, "");
  // Being write-protected must not count as being corrupt: the file stays at its path with no copy
  // beside it.
  EXPECT_FALSE(std::filesystem::exists(Aside(path_, 1)));
}

TEST_F(SqlitePreferenceStoreTest, FullDiskRefusesWritesAndKeepsTheOldValues) {
  // The signal setting and the size limit belong to the whole process, so a child keeps them away
  // from the tests that follow.
  std::string verdict = RunInChild(
      [&]() -> std::string {
        auto store = SqlitePreferenceStore::Open(path_);
        store->SetInt("small", 1);
        store->SetString("name", "old");
        // A file size limit fails every write past the current ends of the files, as a full
        // disk does, even for root.
        std::signal(SIGXFSZ, SIG_IGN);
        // The cap is the largest of the three current sizes. The store has to be open here so that
        // its -wal and -shm files exist: file_size returns the largest possible number for a
        // missing file, and that would lift the cap.
        rlim_t limit = 0;
        for (const char* suffix : {"", "-wal", "-shm"}) {
          std::filesystem::path file = path_;
          file += suffix;
          std::error_code ignored;
          limit = std::max<rlim_t>(limit, std::filesystem::file_size(file, ignored));
        }
        // Lowers just the soft limit; the hard one stays unlimited so that the child can raise the
        // soft limit again later without special rights.
        rlimit capped{limit, RLIM_INFINITY};
        CHILD_CHECK(setrlimit(RLIMIT_FSIZE, &capped) == 0, "setrlimit failed");
        // One MiB, because a file smaller than the largest of the three may still grow up to the
        // cap; a short value could fit in that room and be written without an error.
        const std::string big(1 << 20, 'b');
        try {
          store->SetString("name", big);
          return "a write past the size limit did not throw";
        } catch (const PrefsWriteError&) {
        }
        try {
          // The small entry comes first, so a store that wrote entries one by one would leave 2
          // under "small" before failing on the big one.
          store->Apply(PrefsBatch().SetInt("small", 2).SetString("other", big));
          return "a batch past the size limit did not throw";
        } catch (const PrefsWriteError&) {
        }
        CHILD_CHECK(store->GetString("name") == "old", "the refused set changed the value");
        CHILD_CHECK(store->GetInt("small") == 1, "half of a refused batch was applied");
        rlimit open{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &open);
        // The same store object must write again once there is room, without being reopened. It is
        // then reset so that the next checks read what reached the file.
        store->SetString("name", "new");
        store.reset();
        auto reopened = SqlitePreferenceStore::Open(path_);
        CHILD_CHECK(reopened->GetString("name") == "new", "the store did not recover");
        CHILD_CHECK(reopened->GetInt("small") == 1, "reopened store lost a value");
        CHILD_CHECK(!reopened->HasKey("other"), "reopened store has part of a refused batch");
        return "";
      },
      /*unprivileged=*/false);
  EXPECT_EQ(verdict, "");
  EXPECT_EQ(QueryFile(path_, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
}

// Repeatable noise: the multiplier is odd, so the low byte runs through all 256 values every 256
// steps, starting 0, 239, 222. The text that begins a SQLite file does not appear at the start.
void MakeGarbage(const std::filesystem::path& path) {
  std::string bytes;
  for (int i = 0; i < 4096; ++i) {
    bytes += static_cast<char>((i * 7919) & 0xff);
  }
  WriteBytes(path, bytes);
}

// Five bytes, far less than the 100-byte header of a SQLite database.
void MakeShortText(const std::filesystem::path& path) {
  WriteBytes(path, "hello");
}

// Leaves the start of the file intact, so it still looks like a database, and overwrites bytes
// 4104 to 5119, inside the second page when pages are 4096 bytes. The 500 values of 50 bytes come
// to 25,000 bytes, enough to pass the size check of 12,288. The store is closed before the file is
// read and patched.
void MakeDamagedPage(const std::filesystem::path& path) {
  {
    auto store = SqlitePreferenceStore::Open(path);
    PrefsBatch batch;
    for (int i = 0; i < 500; ++i) {
      batch.SetString("key" + std::to_string(i), std::string(50, 'v'));
    }
    store->Apply(batch);
  }
  std::string bytes = ReadBytes(path);
  ASSERT_GT(bytes.size(), 3 * 4096u);
  for (size_t i = 4096 + 8; i < 4096 + 1024; ++i) {
    bytes[i] = '\xa5';
  }
  WriteBytes(path, bytes);
}

// A sound SQLite file whose prefs table has two columns of another shape, so a check for physical
// damage alone would accept it.
void MakeForeignDatabase(const std::filesystem::path& path) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE prefs(a, b); INSERT INTO prefs VALUES(1, 2);", nullptr, nullptr,
               nullptr);
  sqlite3_close(db);
}

struct CorruptCase {
  const char* name;
  void (*make)(const std::filesystem::path&);
  // GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes
  // of the struct.
  friend void PrintTo(const CorruptCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class CorruptFileTest : public SqlitePreferenceStoreTest,
                        public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptFileTest, IsMovedAsideAndLoggedAndAFreshStoreWorks) {
  GetParam().make(path_);
  // Read before the open, which moves the file away and puts a fresh one at the path.
  const std::string original = ReadBytes(path_);
  LogCapture log;
  {
    auto store = SqlitePreferenceStore::Open(path_);
    // The damaged-page file was filled with key0 to key499, so finding key1 would mean old content
    // had leaked into the fresh store.
    EXPECT_FALSE(store->HasKey("key1"));
    store->SetInt("Coin1", 1);
  }
  // Compared inside EXPECT_TRUE so that a mismatch does not print kilobytes of binary data.
  EXPECT_TRUE(ReadBytes(Aside(path_, 1)) == original) << "the copy differs from the file";
  EXPECT_TRUE(log.Contains(LogLevel::ERROR, path_.string()));
  EXPECT_TRUE(log.Contains(LogLevel::ERROR, Aside(path_, 1).string()));
  auto reopened = SqlitePreferenceStore::Open(path_);
  EXPECT_TRUE(Holds(*reopened, "Coin1", 1));
  // A second copy would mean the reopen had judged the fresh store corrupt too.
  EXPECT_FALSE(std::filesystem::exists(Aside(path_, 2)));
}

INSTANTIATE_TEST_SUITE_P(Kinds, CorruptFileTest,
                         ::testing::Values(CorruptCase{"Garbage", MakeGarbage},
                                           CorruptCase{"ShortText", MakeShortText},
                                           CorruptCase{"DamagedPage", MakeDamagedPage},
                                           CorruptCase{"ForeignDatabase", MakeForeignDatabase}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqlitePreferenceStoreTest, EachCorruptFileGetsItsOwnCopyWithItsLog) {
  MakeGarbage(path_);
  // Number 1 is taken, so the store must go on to 2 and leave the earlier copy untouched.
  WriteBytes(Aside(path_, 1), "an earlier copy");
  WriteBytes(dir_.File("prefs.sqlite-wal"), "stale log");
  auto store = SqlitePreferenceStore::Open(path_);
  store->SetInt("x", 1);
  EXPECT_EQ(ReadBytes(Aside(path_, 1)), "an earlier copy");
  EXPECT_TRUE(std::filesystem::exists(Aside(path_, 2)));
  std::filesystem::path asideLog = Aside(path_, 2);
  // The log keeps its suffix after the number, giving prefs.sqlite.corrupt-2-wal, so it still
  // matches the name of the database copy it belongs to.
  asideLog += "-wal";
  EXPECT_EQ(ReadBytes(asideLog), "stale log");
  EXPECT_TRUE(Holds(*store, "x", 1));
}

TEST_F(SqlitePreferenceStoreTest, UnreadableFileIsMovedAside) {
  WriteBytes(path_, "whatever it holds");
  // Renaming a file needs write permission on its folder, not on the file, so the unprivileged
  // child can move aside what it cannot read.
  std::filesystem::permissions(dir_.Path(), std::filesystem::perms::all);
  std::filesystem::permissions(path_, std::filesystem::perms::none);
  std::string verdict = RunInChild(
      [&]() -> std::string {
        LogCapture log;
        auto store = SqlitePreferenceStore::Open(path_);
        store->SetInt("x", 1);
        CHILD_CHECK(store->GetInt("x") == 1, "the fresh store does not work");
        CHILD_CHECK(log.Contains(LogLevel::ERROR, Aside(path_, 1).string()), "not logged");
        return "";
      },
      /*unprivileged=*/true);
  EXPECT_EQ(verdict, "");
  EXPECT_TRUE(std::filesystem::exists(Aside(path_, 1)));
}

TEST_F(SqlitePreferenceStoreTest, MalformedRowsReadAsTheDefaultWithOneLogLineEach) {
  {
    auto store = SqlitePreferenceStore::Open(path_);
    store->SetInt("good", 1);
  }
  // Raw SQL puts in rows whose kind and value disagree, such as text under the kind read by
  // GetInt, or 1099511627776, which is 2 to the power 40 and too wide for a 32-bit int.
  QueryFile(path_,
            "INSERT INTO prefs VALUES('unknown kind', 9, 1), ('int as text', 0, 'abc'), "
            "('int too wide', 0, 1099511627776), ('float bits negative', 1, -1), "
            "('string as number', 2, 5)");
  auto store = SqlitePreferenceStore::Open(path_);
  LogCapture log;
  EXPECT_EQ(store->GetInt("unknown kind", -1), -1);
  EXPECT_EQ(store->GetInt("int as text", -1), -1);
  EXPECT_EQ(store->GetInt("int too wide", -1), -1);
  EXPECT_EQ(store->GetFloat("float bits negative", -1.0f), -1.0f);
  EXPECT_EQ(store->GetString("string as number", "d"), "d");
  // Reads the same bad row a second time: six bad reads of five rows must still give five log
  // lines.
  EXPECT_EQ(store->GetInt("int as text", -1), -1);
  EXPECT_TRUE(Holds(*store, "good", 1));
  EXPECT_EQ(log.Lines().size(), 5u);
  EXPECT_TRUE(log.Contains(LogLevel::ERROR, "'int as text'"));
  EXPECT_TRUE(log.Contains(LogLevel::ERROR, path_.string()));
  // A set repairs the key.
  store->SetInt("int as text", 3);
  EXPECT_EQ(store->GetInt("int as text"), 3);
}

}  // namespace
}  // namespace engine
