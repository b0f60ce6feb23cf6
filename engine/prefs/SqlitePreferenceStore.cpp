/*
 * Keeps preferences as rows of one SQLite table, each tagged with its kind, and turns rows back
 * into typed values on reading. Open turns away paths that are not regular files, creates the
 * parent folder and builds a Connection, which checks the file before changing it. If the file
 * proves unusable, it is moved aside and a second Connection starts on the vacated path. From then
 * on the public class forwards its calls to that Connection, whose mutex covers the shared
 * statements, the reported keys and the handle's error text.
 */
#include "engine/prefs/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The kind column; the value column holds an int as INTEGER, a float as the INTEGER of its 32
// bits (REAL would turn NaN into NULL) and a string as TEXT of its exact bytes.
enum Kind : int { KIND_INT = 0, KIND_FLOAT = 1, KIND_STRING = 2 };

// The value column has no declared type, so SQLite stores what is bound without converting it: the
// string "12" stays text and does not become a number.
const char* const SCHEMA_SQL =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID";
const char* const SELECT_SQL = "SELECT kind, value FROM prefs WHERE key = ?1";
// The kind is replaced together with the value, so setting a float over an int key leaves no row
// whose kind and value disagree.
const char* const UPSERT_SQL =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
const char* const DELETE_SQL = "DELETE FROM prefs WHERE key = ?1";
const char* const DELETE_ALL_SQL = "DELETE FROM prefs";

// The file at the path is not a store this code can read; it may be moved aside.
class UnusableFile : public PrefsWriteError {
 public:
  using PrefsWriteError::PrefsWriteError;
};

// The low byte of an extended result code is its primary code: 267 (SQLITE_CORRUPT_VTAB) & 0xff is
// 11, SQLITE_CORRUPT. Without the mask, the extended codes the connection turns on would not match
// here.
bool IsUnusableFileCode(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_CANTOPEN;
}

// SQLITE_STATIC means SQLite keeps the pointer and makes no copy, so `text` must outlive the step
// that uses it. The explicit length keeps zero bytes inside the text.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // A null pointer would bind SQL NULL, so an empty view needs a real address.
  sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                      SQLITE_UTF8);
}

// Owns one prepared statement. It cannot be copied, since two owners would finalize the same
// statement twice; finalizing a never prepared one (null) does nothing.
class Statement {
 public:
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(statement_); }

  // Call once per object: the pointer is overwritten without finalizing an earlier statement.
  // Preparing checks the SQL against the tables in the file, so a sound database lacking a fitting
  // prefs table fails here and is treated as unusable.
  void Prepare(sqlite3* db, const char* sql) {
    int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr);
    if (rc != SQLITE_OK) {
      throw UnusableFile(std::string("not a preference store (") + sqlite3_errmsg(db) + ")");
    }
  }
  sqlite3_stmt* Get() const { return statement_; }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

// Resets the statement when the use ends, so no read transaction stays open.
class StatementUse {
 public:
  explicit StatementUse(const Statement& statement) : statement_(statement.Get()) {}
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  // Runs after a `return sqlite3_step(...)` has taken its result, so the reset does not lose the
  // code.
  ~StatementUse() { sqlite3_reset(statement_); }
  sqlite3_stmt* Get() const { return statement_; }

 private:
  sqlite3_stmt* statement_;
};

struct DatabaseCloser {
  // If a statement were still unfinalized, close_v2 would put the close off until it is, where
  // sqlite3_close would refuse.
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix) {
  std::filesystem::path result = path;
  // Appends to the name itself, unlike `/`: "prefs.sqlite" with "-wal" gives "prefs.sqlite-wal",
  // not an entry in a folder.
  result += suffix;
  return result;
}

// A folder or device at the path is someone's data, never a store to open or move aside.
void RefuseNonFile(const std::filesystem::path& path) {
  std::error_code error;
  // Follows symbolic links, so a link to a regular file passes. A path that is missing or cannot
  // be examined also passes, and opening it then gives the error, if there is one.
  std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) {
    return;
  }
  if (std::filesystem::is_directory(status)) {
    throw PrefsPathError("prefs: " + path.string() +
                         " is a folder, not a preference file; name a file, such as " +
                         (path / "prefs.sqlite").string());
  }
  throw PrefsPathError("prefs: " + path.string() + " is not a regular file");
}

// Moves the file and its log files to the first free "<file>.corrupt-<n>", keeping them
// together so the copy still opens; a log left behind would be replayed into the fresh store.
std::filesystem::path MoveAside(const std::filesystem::path& path) {
  RefuseNonFile(path);  // checked again: the path may have changed since the open began
  const char* const COMPANIONS[] = {"-wal", "-shm", "-journal"};
  for (int n = 1;; ++n) {
    std::filesystem::path aside = WithSuffix(path, ".corrupt-" + std::to_string(n));
    std::error_code ignored;
    // symlink_status does not follow links, so even a dangling link counts as taken; a rename
    // could otherwise replace it. One leftover companion is enough: if only ".corrupt-1-wal"
    // exists, n moves on to 2.
    bool taken = std::filesystem::exists(std::filesystem::symlink_status(aside, ignored));
    for (const char* companion : COMPANIONS) {
      taken = taken || std::filesystem::exists(
                           std::filesystem::symlink_status(WithSuffix(aside, companion), ignored));
    }
    if (taken) {
      continue;
    }
    // Logs first: a kill between the moves must not leave a log beside the path, where the
    // fresh store would replay or reset it. A file left alone at the path is moved next time.
    std::error_code error;
    for (const char* companion : COMPANIONS) {
      std::filesystem::path from = WithSuffix(path, companion);
      if (std::filesystem::exists(std::filesystem::symlink_status(from, ignored))) {
        std::filesystem::rename(from, WithSuffix(aside, companion), error);
        if (error) {
          throw PrefsWriteError("prefs: cannot move " + from.string() +
                                " aside: " + error.message());
        }
      }
    }
    std::filesystem::rename(path, aside, error);
    if (error) {
      throw PrefsWriteError("prefs: cannot move the unreadable file " + path.string() +
                            " aside: " + error.message());
    }
    return aside;
  }
}

}  // namespace

// The open database with its prepared statements. The constructor either leaves it ready for use
// or throws. Read, Write and Clear take the mutex; the private helpers they call expect it to be
// held already.
class SqlitePreferenceStore::Connection {
 public:
  Connection(const std::filesystem::path& path, const Options& options)
      : path_(path), pathText_(path.string()) {
    sqlite3* raw = nullptr;
    // NOMUTEX turns off SQLite's own locking of the handle, which makes `mutex_` necessary. For a
    // write-protected file SQLite falls back to a read-only open, which is detected below.
    int rc =
        sqlite3_open_v2(pathText_.c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Taken over before the result is checked, because a failed open can still return a handle
    // that must be closed.
    db_.reset(raw);
    if (rc != SQLITE_OK) {
      std::string message = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
      bool exists = std::filesystem::exists(path_);
      // Only a file that exists can be moved aside. When none is there, the open failed for
      // another reason, such as a folder that cannot be written to, and a retry would not help.
      if (exists && IsUnusableFileCode(rc)) {
        throw UnusableFile("cannot open it (" + message + ")");
      }
      throw PrefsWriteError("prefs: cannot open " + pathText_ + ": " + message);
    }
    sqlite3_extended_result_codes(db_.get(), 1);
    sqlite3_busy_timeout(db_.get(), static_cast<int>(options.busyTimeout.count()));
    readOnly_ = sqlite3_db_readonly(db_.get(), "main") == 1;

    // Nothing may change the file before it proves to be a sound store: a foreign or damaged
    // file is moved aside as it was.
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // A sound database answers with the single row "ok"; otherwise the rows describe the damage,
    // and the first goes into the message.
    std::vector<std::string> check = Query("PRAGMA quick_check");
    if (check.size() != 1 || check[0] != "ok") {
      throw UnusableFile("it fails the integrity check (" +
                         (check.empty() ? std::string("no answer") : check[0]) + ")");
    }
    // Fresh means no tables or other schema entries at all, as in a file just created. For any
    // other file the statements are prepared now, before the journal mode changes, so a foreign
    // database is rejected untouched. A fresh one has to wait for its table.
    const bool fresh = Query("SELECT count(*) FROM sqlite_master") == std::vector<std::string>{"0"};
    if (!fresh) {
      PrepareStatements();
    } else if (readOnly_) {
      throw UnusableFile("it is empty and read-only");
    }
    if (!readOnly_) {
      // SQLite answers with the mode now in force and may keep the old one without an error, so
      // the answer has to be compared.
      std::vector<std::string> mode = Query("PRAGMA journal_mode=WAL");
      if (mode.empty() || mode[0] != "wal") {
        Log::Warning("prefs: " + pathText_ + " cannot use a write-ahead log (journal mode " +
                     (mode.empty() ? std::string("unknown") : mode[0]) +
                     "); commits stay atomic but are slower");
      }
    }
    // This setting belongs to the connection and is not stored in the file, so it is made on every
    // open.
    Query(options.syncEveryCommit ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
    if (fresh) {
      Query(SCHEMA_SQL);
      PrepareStatements();
    }
    // The file is accepted from here on, so closing may fold the log into it again.
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (readOnly_) {
      Log::Warning("prefs: " + pathText_ + " is read-only; preference changes cannot be saved");
    }
  }

  // Needs no lock: the path and the read-only flag do not change after construction.
  const std::filesystem::path& Path() const { return path_; }
  bool IsReadOnly() const { return readOnly_; }

  std::optional<PrefValue> Read(std::string_view key) const {
    std::lock_guard lock(mutex_);
    // Declared after the lock, so the statement is reset before the mutex is released.
    StatementUse use(select_);
    BindText(use.Get(), 1, key);
    int rc = sqlite3_step(use.Get());
    if (rc == SQLITE_DONE) {
      return std::nullopt;
    }
    if (rc != SQLITE_ROW) {
      ReportOnce(key, std::string("cannot be read (") + sqlite3_errmsg(db_.get()) + ")");
      return std::nullopt;
    }
    return Decode(use.Get(), key);
  }

  void Write(std::span<const PrefsBatch::Entry> entries) {
    std::lock_guard lock(mutex_);
    ThrowIfReadOnly();
    if (entries.size() == 1) {
      // A lone statement is its own transaction: no BEGIN/COMMIT round trips.
      int rc = Step(entries[0]);
      if (rc != SQLITE_DONE) {
        throw Refused("cannot write '" + entries[0].key + "'");
      }
      return;
    }
    // BEGIN IMMEDIATE takes the write lock at once, so another writer makes the batch fail here,
    // after the busy timeout, before any entry has run.
    if (StepOnce(begin_) != SQLITE_DONE) {
      throw Refused("cannot start a batch of " + std::to_string(entries.size()) + " writes");
    }
    for (const PrefsBatch::Entry& entry : entries) {
      if (Step(entry) != SQLITE_DONE) {
        // Built before the rollback, whose own step would replace the handle's error message.
        PrefsWriteError error = Refused("cannot write '" + entry.key + "' in a batch");
        RollBack();
        throw error;
      }
    }
    if (StepOnce(commit_) != SQLITE_DONE) {
      PrefsWriteError error =
          Refused("cannot commit a batch of " + std::to_string(entries.size()) + " writes");
      // A commit refused because the database is busy leaves the transaction open; without the
      // rollback the next BEGIN would fail.
      RollBack();
      throw error;
    }
  }

  void Clear() {
    std::lock_guard lock(mutex_);
    ThrowIfReadOnly();
    if (StepOnce(deleteAll_) != SQLITE_DONE) {
      throw Refused("cannot delete every preference");
    }
  }

 private:
  void PrepareStatements() {
    select_.Prepare(db_.get(), SELECT_SQL);
    upsert_.Prepare(db_.get(), UPSERT_SQL);
    delete_.Prepare(db_.get(), DELETE_SQL);
    deleteAll_.Prepare(db_.get(), DELETE_ALL_SQL);
    begin_.Prepare(db_.get(), "BEGIN IMMEDIATE");
    commit_.Prepare(db_.get(), "COMMIT");
    rollback_.Prepare(db_.get(), "ROLLBACK");
  }

  // Runs `sql` and returns the first column of each row as text, with NULL as "". Used only while
  // the constructor runs, hence no lock and the "cannot open" wording.
  std::vector<std::string> Query(const char* sql) {
    std::vector<std::string> rows;
    char* error = nullptr;
    int rc = sqlite3_exec(
        db_.get(), sql,
        [](void* out, int columns, char** values, char**) {
          if (columns > 0) {
            static_cast<std::vector<std::string>*>(out)->emplace_back(values[0] ? values[0] : "");
          }
          return 0;
        },
        &rows, &error);
    std::string message = error ? error : sqlite3_errstr(rc);
    sqlite3_free(error);
    if (rc != SQLITE_OK) {
      if (IsUnusableFileCode(rc)) {
        throw UnusableFile(message);
      }
      throw PrefsWriteError("prefs: cannot open " + pathText_ + " (" + message + ")");
    }
    return rows;
  }

  // Checks the stored types and ranges before trusting a row, and reports anything that does not
  // fit as malformed.
  std::optional<PrefValue> Decode(sqlite3_stmt* row, std::string_view key) const {
    int valueType = sqlite3_column_type(row, 1);
    // The type is tested first because SQLite would convert a text kind such as "abc" to 0, which
    // is KIND_INT.
    if (sqlite3_column_type(row, 0) == SQLITE_INTEGER) {
      sqlite3_int64 kind = sqlite3_column_int64(row, 0);
      if (kind == KIND_INT && valueType == SQLITE_INTEGER) {
        sqlite3_int64 value = sqlite3_column_int64(row, 1);
        // An integer such as 3000000000 is beyond int and ends up as malformed instead of being
        // cut down to 32 bits.
        if (value >= INT_MIN && value <= INT_MAX) {
          return PrefValue(static_cast<int>(value));
        }
      } else if (kind == KIND_FLOAT && valueType == SQLITE_INTEGER) {
        sqlite3_int64 bits = sqlite3_column_int64(row, 1);
        if (bits >= 0 && bits <= UINT32_MAX) {
          return PrefValue(std::bit_cast<float>(static_cast<uint32_t>(bits)));
        }
      } else if (kind == KIND_STRING && (valueType == SQLITE_TEXT || valueType == SQLITE_BLOB)) {
        const void* bytes =
            valueType == SQLITE_TEXT ? sqlite3_column_text(row, 1) : sqlite3_column_blob(row, 1);
        // Asked for after the bytes were fetched, so it is the length of that same form. An empty
        // blob gives a null pointer, handled below.
        auto size = static_cast<size_t>(sqlite3_column_bytes(row, 1));
        return PrefValue(bytes ? std::string(static_cast<const char*>(bytes), size)
                               : std::string());
      }
    }
    ReportOnce(key, "holds a malformed value");
    return std::nullopt;
  }

  // A stored key that cannot be read gives the default; one line per key keeps a per-frame
  // read from flooding the log.
  void ReportOnce(std::string_view key, const std::string& what) const {
    // `second` is true only on the first insertion, so a key stays quiet for the life of the
    // connection, even if it is rewritten and goes bad again.
    if (reportedKeys_.emplace(key).second) {
      Log::Error("prefs: key '" + std::string(key) + "' in " + pathText_ + " " + what +
                 "; using the default");
    }
  }

  // Runs one entry and returns SQLite's code; SQLITE_DONE is success, also for deleting a missing
  // key. Inside a batch it joins the open transaction.
  int Step(const PrefsBatch::Entry& entry) {
    if (!entry.value) {
      StatementUse use(delete_);
      BindText(use.Get(), 1, entry.key);
      return sqlite3_step(use.Get());
    }
    StatementUse use(upsert_);
    sqlite3_stmt* statement = use.Get();
    BindText(statement, 1, entry.key);
    if (const int* number = std::get_if<int>(&*entry.value)) {
      sqlite3_bind_int(statement, 2, KIND_INT);
      sqlite3_bind_int64(statement, 3, *number);
    } else if (const float* real = std::get_if<float>(&*entry.value)) {
      sqlite3_bind_int(statement, 2, KIND_FLOAT);
      // Going through uint32_t keeps the number non-negative, as Decode requires: -2.0f has the
      // bits 0xC0000000 and is stored as 3221225472.
      sqlite3_bind_int64(statement, 3, std::bit_cast<uint32_t>(*real));
    } else {
      sqlite3_bind_int(statement, 2, KIND_STRING);
      BindText(statement, 3, std::get<std::string>(*entry.value));
    }
    return sqlite3_step(statement);
  }

  // For statements without parameters, as nothing is bound here.
  int StepOnce(const Statement& statement) {
    StatementUse use(statement);
    return sqlite3_step(use.Get());
  }

  void RollBack() {
    // Some failures (disk full, I/O) have already rolled the transaction back.
    if (!sqlite3_get_autocommit(db_.get())) {
      StepOnce(rollback_);
    }
  }

  void ThrowIfReadOnly() const {
    if (readOnly_) {
      throw PrefsWriteError("prefs: " + pathText_ + " is read-only");
    }
  }

  // Returns the error instead of throwing it, so that a batch can roll back first. Call it right
  // after the failing step, while the handle still holds that step's message.
  PrefsWriteError Refused(const std::string& what) const {
    return PrefsWriteError("prefs: " + what + " in " + pathText_ + ": " +
                           sqlite3_errmsg(db_.get()));
  }

  std::filesystem::path path_;
  std::string pathText_;
  // Declared before the statements so that it is closed after they are finalized.
  std::unique_ptr<sqlite3, DatabaseCloser> db_;
  bool readOnly_ = false;
  Statement select_;
  Statement upsert_;
  Statement delete_;
  Statement deleteAll_;
  Statement begin_;
  Statement commit_;
  Statement rollback_;
  mutable std::mutex mutex_;
  mutable std::set<std::string, std::less<>> reportedKeys_;
};

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(
    const std::filesystem::path& path) {
  return Open(path, Options{});
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(
    const std::filesystem::path& path, const Options& options) {
  // Comes before the folders are created, so a refused path leaves the disk untouched.
  RefuseNonFile(path);
  // A bare file name has no parent, and create_directories would be given an empty path.
  if (path.has_parent_path()) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
      throw PrefsWriteError("prefs: cannot create the folder " + path.parent_path().string() +
                            ": " + error.message());
    }
  }
  std::unique_ptr<Connection> connection;
  try {
    // When the constructor throws, its members are destroyed before the handler runs, so the
    // database is closed by the time its file is moved. A plain PrefsWriteError is not caught, and
    // the file stays where it is.
    connection = std::make_unique<Connection>(path, options);
  } catch (const UnusableFile& unusable) {
    std::filesystem::path aside = MoveAside(path);
    Log::Error("prefs: " + path.string() + " is not a readable preference store: " +
               unusable.what() + "; moved it to " + aside.string() + " and started afresh");
    try {
      // Tried only once more: a second unusable file becomes a PrefsWriteError, so Open cannot
      // loop moving files aside.
      connection = std::make_unique<Connection>(path, options);
    } catch (const UnusableFile& fresh) {
      throw PrefsWriteError("prefs: cannot start a fresh store at " + path.string() + ": " +
                            fresh.what());
    }
  }
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<SqlitePreferenceStore>(new SqlitePreferenceStore(std::move(connection)));
}

SqlitePreferenceStore::SqlitePreferenceStore(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)) {}

// Defined here because destroying the unique_ptr needs the complete Connection type, which the
// header only declares.
SqlitePreferenceStore::~SqlitePreferenceStore() = default;

const std::filesystem::path& SqlitePreferenceStore::Path() const {
  return connection_->Path();
}

bool SqlitePreferenceStore::IsReadOnly() const {
  return connection_->IsReadOnly();
}

std::optional<PrefValue> SqlitePreferenceStore::Read(std::string_view key) const {
  return connection_->Read(key);
}

void SqlitePreferenceStore::Write(std::span<const PrefsBatch::Entry> entries) {
  connection_->Write(entries);
}

void SqlitePreferenceStore::Clear() {
  connection_->Clear();
}

}  // namespace engine
