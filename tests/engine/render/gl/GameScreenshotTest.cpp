#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/Texture.h"

namespace engine {
namespace {

// Checks the PNG the game binary wrote with --screenshot (CTest runs the game first and names
// the file in CITYDRIVE_GAME_SCREENSHOT); skipped when run on its own.
TEST(GameScreenshotTest, GameWroteAPngOfItsWindow) {
  const char* path = std::getenv("CITYDRIVE_GAME_SCREENSHOT");
  if (!path) {
    GTEST_SKIP() << "CITYDRIVE_GAME_SCREENSHOT is not set";
  }
  ASSERT_TRUE(std::filesystem::exists(path)) << path;
  std::shared_ptr<Texture> shot = Texture::LoadFile(path);
  ASSERT_NE(shot, Texture::White());
  EXPECT_EQ(shot->Width(), 320);
  EXPECT_EQ(shot->Height(), 240);
  for (const Color32& p : shot->Pixels()) {
    ASSERT_EQ(p.a, 255);  // screenshots are opaque
  }
}

}  // namespace
}  // namespace engine
