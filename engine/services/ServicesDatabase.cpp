/*
 * Stores identities, achievement progress and best scores through one SQLite connection. The
 * constructor tries the file and falls back to an in-memory database, so the other methods run the
 * same SQL in both cases. Reads prepare a Statement, step it and convert the row with checks on
 * type and range. Writes go through Transaction, whose body reads the current row, decides and
 * writes, and returns false to roll back. If both opens fail, db_ stays null and operations report
 * failure or find nothing.
 */
#include "engine/services/ServicesDatabase.h"

#include <sqlite3.h>

#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

// How long SQLite keeps retrying while another connection holds the lock, before the statement
// fails as busy.
constexpr int BUSY_TIMEOUT_MS = 2000;

// Runs at each open, so it must be harmless on existing tables. IF NOT EXISTS leaves an old table
// as it is: a column added here does not reach files that already have the table.
constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS services_identity("
    "  name TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS services_achievements("
    "  id TEXT PRIMARY KEY NOT NULL, steps INTEGER NOT NULL, max_steps INTEGER NOT NULL,"
    "  progress REAL NOT NULL, unlocked INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS services_scores("
    "  board TEXT PRIMARY KEY NOT NULL, best INTEGER NOT NULL);";

// One prepared statement; every outside value goes in through a bind.
class Statement {
 public:
  // A failed prepare leaves stmt_ null. Binding to a null statement only returns an error code, so
  // callers can chain binds unchecked and look at the result of Step.
  Statement(sqlite3* db, const char* sql) {
    if (db) {
      sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Ok() const { return stmt_ != nullptr; }
  // Bind indexes start at 1, while the column indexes of the readers below start at 0.
  // SQLITE_TRANSIENT makes SQLite copy the text, so the view need not outlive this call.
  Statement& Bind(int index, std::string_view text) {
    // A null pointer would bind SQL NULL; an empty text must stay an empty text.
    sqlite3_bind_text(stmt_, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
    return *this;
  }
  // A plain int would be ambiguous between this overload and the double one, which is why callers
  // write int64_t{...}.
  Statement& Bind(int index, int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
    return *this;
  }
  Statement& Bind(int index, double value) {
    sqlite3_bind_double(stmt_, index, value);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_MISUSE; }

  std::string Text(int column) const {
    // Fetched before the byte count, because this call may convert the value and so change its
    // length. SQL NULL gives a null pointer, read as empty text.
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
                : std::string();
  }
  // The integer of `column`, or nothing when the stored value is of another type.
  std::optional<int64_t> Integer(int column) const {
    // SQLite can hold text in an INTEGER column, and sqlite3_column_int64 would quietly turn "abc"
    // into 0. The stored type has to be checked before any conversion.
    if (sqlite3_column_type(stmt_, column) != SQLITE_INTEGER) {
      return std::nullopt;
    }
    return sqlite3_column_int64(stmt_, column);
  }
  std::optional<double> Real(int column) const {
    int type = sqlite3_column_type(stmt_, column);
    if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) {
      return std::nullopt;
    }
    return sqlite3_column_double(stmt_, column);
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Stored counts outside what the game writes read as the default, with a log line.
int CountOr0(const Statement& row, int column, std::string_view what, std::string_view id,
             std::string_view where) {
  std::optional<int64_t> v = row.Integer(column);
  // The upper bound keeps the cast to int exact: 2147483647 is kept, 2147483648 reads as 0.
  if (!v || *v < 0 || *v > INT32_MAX) {
    Log::Warning("services database " + std::string(where) + ": achievement \"" + std::string(id) +
                 "\" has an unreadable " + std::string(what) + "; read as 0");
    return 0;
  }
  return static_cast<int>(*v);
}

// Expects the columns in the order id, steps, max_steps, progress, unlocked, as both achievement
// queries select them. A bad field falls back to its default by itself; the rest of the row is
// kept.
AchievementRecord ReadAchievement(const Statement& row, std::string_view where) {
  AchievementRecord record;
  record.id = row.Text(0);
  record.steps = CountOr0(row, 1, "step count", record.id, where);
  record.maxSteps = CountOr0(row, 2, "step goal", record.id, where);
  std::optional<double> progress = row.Real(3);
  // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
  if (!progress || !(*progress >= 0 && *progress <= 100)) {
    Log::Warning("services database " + std::string(where) + ": achievement \"" + record.id +
                 "\" has an unreadable progress; read as 0");
  } else {
    record.progressPercent = *progress;
  }
  std::optional<int64_t> unlocked = row.Integer(4);
  if (!unlocked || (*unlocked != 0 && *unlocked != 1)) {
    Log::Warning("services database " + std::string(where) + ": achievement \"" + record.id +
                 "\" has an unreadable unlocked flag; read as locked");
  } else {
    record.unlocked = *unlocked == 1;
  }
  return record;
}

// Gives nothing instead of a default, since 0 is a possible score and could be unbeatable where
// lower is better. OfferScore then treats the board as having no score and overwrites the row.
std::optional<ScoreRecord> ReadScore(const Statement& row, std::string_view where) {
  ScoreRecord record{row.Text(0), 0};
  std::optional<int64_t> best = row.Integer(1);
  if (!best) {
    Log::Warning("services database " + std::string(where) + ": leaderboard \"" + record.board +
                 "\" has an unreadable best score; read as none");
    return std::nullopt;
  }
  record.best = *best;
  return record;
}

}  // namespace

ServicesDatabase::ServicesDatabase(const std::filesystem::path& path)
    : where_(path.empty() ? std::string("(memory)") : path.string()) {
  if (!path.empty()) {
    // Ignored because a folder that could not be made shows up as a failed open just below.
    std::error_code ignored;
    if (path.has_parent_path()) {
      std::filesystem::create_directories(path.parent_path(), ignored);
    }
    persistent_ = Open(path.string());
    if (!persistent_) {
      Log::Error("services database " + where_ +
                 ": cannot be used (see above); achievements and leaderboards are kept in "
                 "memory this session and the file is left as it is");
    }
  }
  // Reached for an empty path as well as for a file that failed; persistent_ stays false in both
  // cases.
  if (!persistent_ && !Open(":memory:")) {
    Log::Error("services database: even the in-memory database failed; nothing is kept");
  }
}

ServicesDatabase::~ServicesDatabase() {
  sqlite3_close_v2(db_);
}

bool ServicesDatabase::Open(const std::string& target) {
  sqlite3_close_v2(db_);
  db_ = nullptr;
  // NOMUTEX leaves out SQLite's own locking of the connection, and this class adds none, so one
  // object must not be used by two threads at once.
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(target.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    // SQLite usually hands back a handle even when the open fails. It carries the error text, so
    // it is logged first and closed afterwards.
    Complain("open failed");
    sqlite3_close_v2(db_);
    db_ = nullptr;
    return false;
  }
  sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);
  // WAL is what the preference store uses on the same file: commits are atomic and durable
  // against a crash of the process at any moment.
  if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=NORMAL") || !Exec(SCHEMA)) {
    // SQLite reads a file lazily, so one that is not a database typically opens fine and fails
    // only at these statements.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    return false;
  }
  return true;
}

bool ServicesDatabase::Exec(const char* sql) const {
  if (!db_) {
    return false;
  }
  // SQLite allocates this message, so it must be released with sqlite3_free.
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    Complain(error ? error : "statement failed");
    sqlite3_free(error);
    return false;
  }
  return true;
}

void ServicesDatabase::Complain(std::string_view what) const {
  std::string detail = db_ ? sqlite3_errmsg(db_) : "no database";
  Log::Warning("services database " + where_ + ": " + std::string(what) + " (" + detail + ")");
}

// Must not be nested: SQLite refuses BEGIN inside a transaction, so a body may call the getters
// but not another method that uses Transaction.
bool ServicesDatabase::Transaction(const std::function<bool()>& body) {
  // IMMEDIATE takes the write lock before the read, so a read-modify-write is never interleaved.
  if (!Exec("BEGIN IMMEDIATE")) {
    return false;
  }
  if (!body()) {
    Exec("ROLLBACK");
    return false;
  }
  if (!Exec("COMMIT")) {
    // A failed COMMIT can leave the transaction open, which would make the next BEGIN fail.
    Exec("ROLLBACK");
    return false;
  }
  return true;
}

std::optional<std::string> ServicesDatabase::GetIdentity(std::string_view name) const {
  Statement q(db_, "SELECT value FROM services_identity WHERE name = ?1");
  q.Bind(1, name);
  if (q.Step() != SQLITE_ROW) {
    return std::nullopt;
  }
  return q.Text(0);
}

std::string ServicesDatabase::GetOrCreateIdentity(std::string_view name,
                                                  const std::function<std::string()>& make) {
  std::string value;
  bool stored = Transaction([&] {
    // Read under the write lock, so of two processes starting together the second finds the value
    // the first stored. An empty stored value counts as none and is replaced.
    if (std::optional<std::string> existing = GetIdentity(name); existing && !existing->empty()) {
      value = *existing;
      return true;
    }
    value = make();
    Statement put(db_, "INSERT OR REPLACE INTO services_identity(name, value) VALUES(?1, ?2)");
    put.Bind(1, name).Bind(2, value);
    return put.Step() == SQLITE_DONE;
  });
  if (!stored) {
    Complain("identity \"" + std::string(name) + "\" could not be stored; it lasts this session");
    // Still empty when BEGIN failed and `make` never ran. A value that was made but not stored is
    // returned as it is, not made a second time.
    if (value.empty()) {
      value = make();
    }
  }
  return value;
}

std::optional<AchievementRecord> ServicesDatabase::GetAchievement(std::string_view id) const {
  Statement q(db_,
              "SELECT id, steps, max_steps, progress, unlocked FROM services_achievements "
              "WHERE id = ?1");
  q.Bind(1, id);
  if (q.Step() != SQLITE_ROW) {
    return std::nullopt;
  }
  return ReadAchievement(q, where_);
}

std::vector<AchievementRecord> ServicesDatabase::AllAchievements() const {
  std::vector<AchievementRecord> out;
  Statement q(db_,
              "SELECT id, steps, max_steps, progress, unlocked FROM services_achievements "
              "ORDER BY id");
  // Anything but a row ends the list, an error as well as SQLITE_DONE.
  while (q.Step() == SQLITE_ROW) {
    out.push_back(ReadAchievement(q, where_));
  }
  return out;
}

bool ServicesDatabase::UpdateAchievement(std::string_view id,
                                         const std::function<bool(AchievementRecord&)>& change) {
  bool changed = false;
  bool committed = Transaction([&] {
    AchievementRecord record = GetAchievement(id).value_or(AchievementRecord{std::string(id)});
    if (!change(record)) {
      return false;
    }
    // Tells a refusal by `change`, which is a normal outcome and not logged below, from a write
    // that failed.
    changed = true;
    // REPLACE rewrites the whole row, so a column added to the table must also be added here and
    // to the queries, or each update would reset it.
    Statement put(db_,
                  "INSERT OR REPLACE INTO services_achievements(id, steps, max_steps, progress, "
                  "unlocked) VALUES(?1, ?2, ?3, ?4, ?5)");
    put.Bind(1, id)
        .Bind(2, int64_t{record.steps})
        .Bind(3, int64_t{record.maxSteps})
        .Bind(4, record.progressPercent)
        .Bind(5, int64_t{record.unlocked ? 1 : 0});
    return put.Step() == SQLITE_DONE;
  });
  if (changed && !committed) {
    Complain("achievement \"" + std::string(id) + "\" could not be stored; the change is lost");
  }
  return committed;
}

std::optional<ScoreRecord> ServicesDatabase::GetScore(std::string_view board) const {
  Statement q(db_, "SELECT board, best FROM services_scores WHERE board = ?1");
  q.Bind(1, board);
  if (q.Step() != SQLITE_ROW) {
    return std::nullopt;
  }
  return ReadScore(q, where_);
}

std::vector<ScoreRecord> ServicesDatabase::AllScores() const {
  std::vector<ScoreRecord> out;
  Statement q(db_, "SELECT board, best FROM services_scores ORDER BY board");
  while (q.Step() == SQLITE_ROW) {
    // A row with an unreadable score is left out; the others are still listed.
    if (std::optional<ScoreRecord> record = ReadScore(q, where_)) {
      out.push_back(std::move(*record));
    }
  }
  return out;
}

bool ServicesDatabase::OfferScore(std::string_view board, int64_t score,
                                  const std::function<bool(int64_t, int64_t)>& better) {
  bool isBetter = false;
  bool committed = Transaction([&] {
    std::optional<ScoreRecord> stored = GetScore(board);
    // With 120 stored and higher scores better, an offer of 100 makes better(100, 120) false, and
    // the transaction rolls back with nothing written. `better` is not asked when no score is
    // stored.
    if (stored && !better(score, stored->best)) {
      return false;
    }
    isBetter = true;
    Statement put(db_, "INSERT OR REPLACE INTO services_scores(board, best) VALUES(?1, ?2)");
    put.Bind(1, board).Bind(2, score);
    return put.Step() == SQLITE_DONE;
  });
  if (isBetter && !committed) {
    Complain("score of \"" + std::string(board) + "\" could not be stored; the report is lost");
  }
  return committed;
}

}  // namespace engine
