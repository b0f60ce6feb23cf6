// The city drawn for real in a hidden window: a GL context, its renderer as the render backend,
// the city scene loaded and stepped to its first picture, and pictures saved to the temporary
// folder as "citydrive_<name>.png".
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/ContentRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/GlSurface.h"
#include "engine/scene/SceneManager.h"
#include "tests/testing/HeadlessWorld.h"

namespace content::testing {

class GlCity {
 public:
  GlCity(engine::testing::HeadlessWorld& world, std::string title, int width, int height)
      : world_(world), width_(width), height_(height) {
    surface_ =
        engine::GlSurface::Create({std::move(title), width, height, false, false, false, false});
    if (surface_) {
      renderer_ = std::make_unique<engine::GlRenderer>();
    }
  }
  ~GlCity() {
    if (renderer_) {
      engine::RenderSystem::Current().SetBackend(nullptr);
    }
  }
  GlCity(const GlCity&) = delete;
  GlCity& operator=(const GlCity&) = delete;

  // False where no OpenGL 3.3 context can be made: the test skips itself.
  bool HasContext() const { return renderer_ != nullptr; }
  engine::GlRenderer& Renderer() { return *renderer_; }

  void LoadCity() {
    engine::InputSystem::Current().SetScreenSize(width_, height_);
    engine::RenderSystem::Current().SetBackend(renderer_.get());
    RegisterAll();
    engine::SceneManager::Current().LoadScene(1);
    world_.Step(3);
  }

  std::shared_ptr<engine::Texture> Save(const std::string& name) {
    auto pixels = renderer_->ReadPixels(width_, height_);
    EXPECT_TRUE(pixels->SavePng(
        (std::filesystem::temp_directory_path() / ("citydrive_" + name + ".png")).string()));
    return pixels;
  }

 private:
  engine::testing::HeadlessWorld& world_;
  int width_, height_;
  std::unique_ptr<engine::GlSurface> surface_;
  std::unique_ptr<engine::GlRenderer> renderer_;
};

}  // namespace content::testing
