// The graphics quality levels, lowest first, and the current one. The level-of-detail bias of
// a level is the factor game code applies to its cull distances; the pixel light count bounds
// the point and spot lights that light a surface. The chosen level is kept in the preference
// store, so it survives restarts. Process-wide, like the window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct QualityLevel {
  std::string name;
  float lodBias = 1.0f;
  int pixelLightCount = 4;
};

class QualitySettings {
 public:
  static constexpr std::string_view PREFS_KEY = "engine.qualityLevel";
  static constexpr int DEFAULT_LEVEL = 2;

  static const std::vector<QualityLevel>& Levels();
  static std::vector<std::string> Names();
  // The stored level, DEFAULT_LEVEL when none is stored or the stored one is out of range.
  static int CurrentLevel();
  // Out-of-range levels are clamped and logged. A refused write to the store is logged and the
  // level still changes for this run.
  static void SetLevel(int level);
  static const QualityLevel& Current() { return Levels()[static_cast<size_t>(CurrentLevel())]; }
  static float LodBias() { return Current().lodBias; }
  static int PixelLightCount() { return Current().pixelLightCount; }
};

}  // namespace engine
