// The readers of stored blocks: arbitrary text under a key, read back as every kind of value and
// array. Each read must either decode the block or reject it whole, never read past it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "game/persistence/ExtendedPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::Log::SetConsoleEnabled(false);
    return true;
  }();
  (void)quiet;
  auto store = std::make_shared<engine::MemoryPreferenceStore>();
  engine::Prefs::SetCurrent(store);
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string key = "fuzzed";
  store->SetString(key, text);
  using game::ExtendedPrefs;
  (void)ExtendedPrefs::GetIntArray(key);
  (void)ExtendedPrefs::GetFloatArray(key);
  (void)ExtendedPrefs::GetBoolArray(key);
  (void)ExtendedPrefs::GetStringArray(key);
  (void)ExtendedPrefs::GetVector2Array(key);
  (void)ExtendedPrefs::GetVector3Array(key);
  (void)ExtendedPrefs::GetQuaternionArray(key);
  (void)ExtendedPrefs::GetColorArray(key);
  (void)ExtendedPrefs::GetVector2(key);
  (void)ExtendedPrefs::GetVector3(key);
  (void)ExtendedPrefs::GetQuaternion(key);
  (void)ExtendedPrefs::GetColor(key);
  return 0;
}
