// A headless world with one screen overlay canvas, helpers that build elements with a given
// rect, and pointer gestures fed through the input system, so every test drives the UI the way
// a finger does.
#pragma once

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/testing/HeadlessWorld.h"

namespace engine::testing {

class UiWorld {
 public:
  static constexpr int WIDTH = 800;
  static constexpr int HEIGHT = 600;

  UiWorld() {
    input.SetScreenSize(WIDTH, HEIGHT);
    canvasObject.AddComponent<Canvas>();
    canvas = canvasObject.GetComponent<Canvas>();
    world.Step();
  }

  // An element of size (w, h) with its bottom-left corner (x, y) from its parent's bottom-left
  // (on the canvas: screen pixels); anchors and pivot at the bottom-left.
  SceneObject& Element(std::string name, Rect rect, Transform* parent = nullptr) {
    SceneObject& o = world.Create(std::move(name), parent ? parent : &canvasObject.transform);
    RectTransform& r = o.AddComponent<RectTransform>();
    RectLayout l;
    l.anchorMin = l.anchorMax = {0, 0};
    l.pivot = {0, 0};
    l.sizeDelta = rect.Size();
    l.anchoredPosition = rect.Position();
    r.SetLayout(l);
    return o;
  }
  // The same with an image on it (so it takes hits).
  SceneObject& Panel(std::string name, Rect rect, Transform* parent = nullptr) {
    SceneObject& o = Element(std::move(name), rect, parent);
    o.AddComponent<Image>();
    return o;
  }

  void Step(int frames = 1) { world.Step(frames); }
  void Down(int id, Vector2 p) {
    input.InjectTouchDown(id, p);
    Step();
  }
  void Move(int id, Vector2 p) {
    input.InjectTouchMove(id, p);
    Step();
  }
  void Up(int id, Vector2 p) {
    input.InjectTouchUp(id, p);
    Step();
  }
  void Tap(Vector2 p, int id = 1) {
    input.InjectTouchDown(id, p);
    input.InjectTouchUp(id, p);
    Step();
  }
  // Press at `from`, move in `steps` equal moves (one per frame) to `to`, release there.
  void Drag(Vector2 from, Vector2 to, int steps = 4, int id = 1) {
    Down(id, from);
    for (int i = 1; i <= steps; ++i) {
      Move(id, Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    }
    Up(id, to);
  }

  HeadlessWorld world;
  InputSystem& input = InputSystem::Current();
  UiSystem& ui = UiSystem::Current();
  SceneObject& canvasObject = world.Create("Canvas");
  Canvas* canvas = nullptr;
};

}  // namespace engine::testing
