// Shared pieces of the preference store tests: a temporary folder, a child process that may run
// without root's rights, raw SQL on a store's file, and the table of awkward keys and values.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"

namespace engine::testing {

class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path File(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Runs `body` in a forked child and returns its verdict: empty when it passed, otherwise what
// went wrong. With `unprivileged`, a root parent's child drops to user nobody first, so that
// file permissions hold for it.
std::string RunInChild(const std::function<std::string()>& body, bool unprivileged);

// The first column of every row `sql` yields on the file at `path`; fails the test on an error.
std::vector<std::string> QueryFile(const std::filesystem::path& path, const std::string& sql);

struct PrefsCase {
  std::string name;
  std::string key;
  PrefValue value;
};

// Keys and values that a careless store would mangle: extreme ints, float bit patterns, empty,
// separator, Base64, non-ASCII and NUL-bearing text, SQL-looking keys.
const std::vector<PrefsCase>& AwkwardCases();

// Writes `value` with the setter of its kind.
void SetValue(PreferenceStore& store, const std::string& key, const PrefValue& value);

// Whether the store holds exactly `expected` under `key` (floats compared bit for bit), or holds
// nothing there when `expected` is empty.
::testing::AssertionResult Holds(const PreferenceStore& store, const std::string& key,
                                 const std::optional<PrefValue>& expected);

std::string Describe(const PrefValue& value);

}  // namespace engine::testing
