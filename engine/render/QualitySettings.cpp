/*
 * Keeps a fixed table of graphics levels and the index of the current one. Reads go through a
 * process-wide cache bound to one preference store: CurrentLevel loads and checks the stored index
 * when the installed store differs from the cached one, and otherwise answers from memory.
 * SetLevel binds the cache, changes it and only then writes to the store. Current() indexes the
 * table with the result, so the cached level must stay a valid index.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/prefs/Prefs.h"

namespace engine {

namespace {

// The level read from or written to `store`; reloaded when the app installs another store.
struct Cache {
  // Weak, so the cache does not keep a replaced store alive.
  std::weak_ptr<PreferenceStore> store;
  int level = QualitySettings::DEFAULT_LEVEL;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

int LevelCount() {
  return static_cast<int>(QualitySettings::Levels().size());
}

}  // namespace

const std::vector<QualityLevel>& QualitySettings::Levels() {
  // name, lod, lights, shadow texels, shadow metres, taps, mip skip, samples
  static const std::vector<QualityLevel> levels = {
      {"Low", 0.5f, 1, 1024, 60, 1, 1, 0},
      {"Medium", 0.75f, 2, 1024, 80, 4, 0, 0},
      {"High", 1.0f, 4, 2048, 110, 4, 0, 0},
      {"Ultra", 1.5f, 8, 2048, 130, 4, 0, 4},
  };
  return levels;
}

// Fields not set here keep the defaults in the struct, so shadows are off through a resolution of
// 0. The result is not in Levels(), so Find and SetLevel cannot select it.
QualityLevel QualityLevel::Plain() {
  QualityLevel plain{"Plain", 1.0f, 4};
  plain.toneMapping = false;
  plain.textures = false;
  return plain;
}

int QualitySettings::Find(std::string_view name) {
  const auto& levels = Levels();
  for (size_t i = 0; i < levels.size(); ++i) {
    const std::string& n = levels[i].name;
    // The sizes must match first: std::equal gets no end for `name` and would read past a shorter
    // one.
    if (n.size() == name.size() &&
        std::equal(n.begin(), n.end(), name.begin(), [](unsigned char a, unsigned char b) {
          return std::tolower(a) == std::tolower(b);
        })) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

std::vector<std::string> QualitySettings::Names() {
  std::vector<std::string> names;
  for (const QualityLevel& level : Levels()) {
    names.push_back(level.name);
  }
  return names;
}

int QualitySettings::CurrentLevel() {
  Cache& cache = TheCache();
  std::shared_ptr<PreferenceStore> store = Prefs::Current();
  if (cache.store.lock() != store) {
    cache.store = store;
    int stored = store->GetInt(PREFS_KEY, DEFAULT_LEVEL);
    // With four levels the valid range is 0 to 3, so a stored 4 becomes 2, not 3.
    if (stored < 0 || stored >= LevelCount()) {
      Log::Warning("QualitySettings: stored level " + std::to_string(stored) + " under \"" +
                   std::string(PREFS_KEY) + "\" is out of range, using " +
                   std::to_string(DEFAULT_LEVEL));
      stored = DEFAULT_LEVEL;
    }
    cache.level = stored;
  }
  return cache.level;
}

void QualitySettings::SetLevel(int level) {
  int clamped = Mathf::Clamp(level, 0, LevelCount() - 1);
  if (clamped != level) {
    Log::Warning("QualitySettings: level " + std::to_string(level) + " does not exist, using " +
                 std::to_string(clamped));
  }
  // Without this, the next CurrentLevel call could find an unbound store and overwrite the new
  // level with the stored one.
  CurrentLevel();  // binds the cache to the current store
  TheCache().level = clamped;
  try {
    Prefs::Current()->SetInt(PREFS_KEY, clamped);
  } catch (const PrefsWriteError& e) {
    Log::Error(std::string("QualitySettings: cannot store the level: ") + e.what());
  }
}

}  // namespace engine
