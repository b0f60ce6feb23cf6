// Stored preference rows as another program (or a damaged disk) may leave them: the input picks
// the kind column's type and value, the value column's type and bytes, and the row is written
// beside the store's own connection. Every typed read of it gives a value or the default.
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "game/persistence/ExtendedPrefs.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr const char* KEY = "fuzzed";

// Binds `bytes` to parameter `index` as the SQLite type `type` picks.
void Bind(sqlite3_stmt* statement, int index, uint8_t type, const uint8_t* bytes, size_t size) {
  int64_t number = 0;
  std::memcpy(&number, bytes, std::min(size, sizeof(number)));
  switch (type % 4) {
    case 0:
      sqlite3_bind_int64(statement, index, number);
      break;
    case 1:
      sqlite3_bind_double(statement, index, static_cast<double>(number) / 7.0);
      break;
    case 2:
      sqlite3_bind_text(statement, index, reinterpret_cast<const char*>(bytes),
                        static_cast<int>(size), SQLITE_TRANSIENT);
      break;
    default:
      sqlite3_bind_blob(statement, index, bytes, static_cast<int>(size), SQLITE_TRANSIENT);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  if (size < 3) {
    return 0;
  }
  static const std::filesystem::path path = fuzz::ScratchFolder() / "prefs.db";
  static std::shared_ptr<engine::SqlitePreferenceStore> store = [] {
    std::shared_ptr<engine::SqlitePreferenceStore> opened =
        engine::SqlitePreferenceStore::Open(path);
    engine::Prefs::SetCurrent(opened);
    return opened;
  }();
  static sqlite3* raw = [] {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_busy_timeout(db, 1000);
    return db;
  }();

  // [kind type][value type][kind bytes: 8][value bytes...]
  size_t kindSize = std::min<size_t>(8, size - 2);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(raw, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1,
                     &statement, nullptr);
  sqlite3_bind_text(statement, 1, KEY, -1, SQLITE_STATIC);
  Bind(statement, 2, data[0], data + 2, kindSize);
  Bind(statement, 3, data[1], data + 2 + kindSize, size - 2 - kindSize);
  sqlite3_step(statement);
  sqlite3_finalize(statement);

  (void)store->HasKey(KEY);
  (void)store->GetInt(KEY, 7);
  (void)store->GetFloat(KEY, 7.0f);
  (void)store->GetString(KEY, "seven");
  using game::ExtendedPrefs;
  (void)ExtendedPrefs::GetBool(KEY);
  (void)ExtendedPrefs::GetLong(KEY);
  (void)ExtendedPrefs::GetIntArray(KEY);
  (void)ExtendedPrefs::GetStringArray(KEY);
  (void)ExtendedPrefs::GetVector3(KEY);
  return 0;
}
