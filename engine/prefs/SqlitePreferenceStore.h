// The preference store kept in one SQLite file in WAL mode. Every set is its own committed
// transaction and a batch is one transaction, so a process killed at any moment keeps every value
// whose set returned and never a half batch. A file that is not a readable store is logged,
// moved aside to "<file>.corrupt-<n>" (never deleted) and a fresh store starts in its place.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/prefs/PreferenceStore.h"

namespace engine {

class SqlitePreferenceStore final : public PreferenceStore {
 public:
  struct Options {
    // Sync the log to the disk on every commit so that commits also survive a power loss.
    // Off, a commit survives a killed process; after a power loss the file is still sound but
    // the last commits may be missing.
    bool syncEveryCommit = false;
    // How long a write waits for another connection's write lock before it is refused.
    std::chrono::milliseconds busyTimeout{200};
  };

  // Opens the store at `path`, creating it and its parent folders when missing. A file the
  // process may only read opens read-only: reads work and every write throws. Throws
  // PrefsWriteError when no store can be opened or created there, and PrefsPathError (touching
  // nothing) when the path names a folder or anything else that is not a file.
  static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& path);
  static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& path,
                                                     const Options& options);
  ~SqlitePreferenceStore() override;

  const std::filesystem::path& Path() const;
  bool IsReadOnly() const;

 protected:
  std::optional<PrefValue> Read(std::string_view key) const override;
  void Write(std::span<const PrefsBatch::Entry> entries) override;
  void Clear() override;

 private:
  class Connection;
  explicit SqlitePreferenceStore(std::unique_ptr<Connection> connection);

  std::unique_ptr<Connection> connection_;
};

}  // namespace engine
