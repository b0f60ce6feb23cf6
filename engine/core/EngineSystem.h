// A platform service the engine steps in its frame (physics world, input, UI routing,
// renderer, audio, networking, scene loading). Systems are owned by the engine, found by type,
// and called in the frame phases below in the order they were added.
#pragma once

namespace engine {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Start of frame: poll devices, pump the network, route pointer events.
  virtual void OnInput() {}
  // Once per physics step, after the physics-step hooks and routines: step the world,
  // then report contacts.
  virtual void OnPhysicsStep(float stepSeconds) {}
  // After the UI pass: draw the frame.
  virtual void OnRender() {}
  // After end-of-frame routines and deferred destruction: load or unload scenes.
  virtual void OnEndOfFrame() {}
};

}  // namespace engine
