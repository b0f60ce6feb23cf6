// The graphics quality levels, lowest first, and the current one. The level-of-detail bias of
// a level scales the cameras' per-layer draw distances; the pixel light count bounds the point
// and spot lights that light a surface. A level also picks the sun's shadow map (resolution,
// distance covered from the camera, filter taps), the texture size (mip levels skipped), the
// window's multisampling (read when the window opens) and whether lighting is linear with a
// tone map and sky-driven ambient. The chosen level is kept in the preference store, so it
// survives restarts. Process-wide, like the window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct QualityLevel {
  std::string name;
  float lodBias = 1.0f;
  int pixelLightCount = 4;
  int shadowResolution = 0;  // texels a side; 0: no shadows
  float shadowDistance = 0;  // metres from the camera that receive shadows
  int shadowTaps = 1;        // 1 or 4 filtered lookups
  int textureMipSkip = 0;    // 1 draws mip-mapped textures at half size
  int antialiasing = 0;      // samples per pixel; 0 and 1 mean none
  bool toneMapping = true;   // linear lighting, tone map, gamma and ambient from the sky
  bool textures = true;      // false draws every surface in its plain colour

  // Everything off that the lit city added over plain colours: the renderer's baseline.
  static QualityLevel Plain();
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
  // The level named `name` (any case); -1 when none is.
  static int Find(std::string_view name);
};

}  // namespace engine
