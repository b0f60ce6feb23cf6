// What a renderer draws for one canvas, in draw order (first item at the back). Positions are
// resolved: screen pixels (z as placed) for screen overlay canvases, world space for world-space
// canvases. Colours already carry opacity groups and control states. Every item lists the masks
// that clip it; `clipRect` is the intersection of their screen bounds (a scissor rect) and
// ellipse masks must also be applied per pixel. Items stay valid until the UI changes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Canvas;
class Graphic;

enum class CanvasRenderMode { SCREEN_OVERLAY, WORLD_SPACE };

// Where a text's lines sit in its rect.
enum class TextAnchor {
  UPPER_LEFT,
  UPPER_CENTER,
  UPPER_RIGHT,
  MIDDLE_LEFT,
  MIDDLE_CENTER,
  MIDDLE_RIGHT,
  LOWER_LEFT,
  LOWER_CENTER,
  LOWER_RIGHT
};

enum class UiClipShape { RECT, ELLIPSE };

struct UiClip {
  UiClipShape shape = UiClipShape::RECT;
  // bottom-left, top-left, top-right, bottom-right; the ellipse is inscribed in them.
  std::array<Vector3, 4> corners;
  Rect screenBounds;
};

struct UiVertex {
  Vector3 position;
  Vector2 uv;
  Color color;
};

struct UiTextLine {
  std::string text;
  // The left end of the line's baseline.
  Vector3 origin;
  float width = 0;
  // Which way the line runs and which way is up, in world space: a world-space canvas may face
  // any way (screen lines keep x and y).
  Vector3 right{1, 0, 0};
  Vector3 up{0, 1, 0};
};

enum class UiDrawKind { MESH, TEXT };

struct UiDrawItem {
  UiDrawKind kind = UiDrawKind::MESH;
  // The graphic drawn; valid while the frame that built the list runs.
  const Graphic* source = nullptr;
  Color color;
  std::array<Vector3, 4> corners;
  Rect screenBounds;
  // MESH: triangles; an empty texture means plain white (the vertex colours alone).
  std::string texture;
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  // TEXT: lines laid out by the UI's text measurer; fontSize already scaled to the canvas.
  std::string font;
  float fontSize = 0;
  TextAnchor alignment = TextAnchor::UPPER_LEFT;
  std::vector<UiTextLine> lines;
  // An outline around the glyphs, `outlineWidth` screen pixels wide (0: none).
  Color outlineColor;
  float outlineWidth = 0;

  std::vector<UiClip> clips;
  bool clipped = false;
  Rect clipRect;
};

struct UiDrawList {
  const Canvas* canvas = nullptr;
  CanvasRenderMode renderMode = CanvasRenderMode::SCREEN_OVERLAY;
  int sortingOrder = 0;
  std::vector<UiDrawItem> items;
};

}  // namespace engine
