#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

namespace engine {
namespace {

TEST(TextureTest, PngRoundTripKeepsPixelsAndBottomUpRows) {
  Texture texture(3, 2, {0, 0, 0, 255});
  texture.SetPixel(0, 0, {255, 0, 0, 255});  // bottom left
  texture.SetPixel(2, 1, {0, 0, 255, 128});  // top right
  auto path = std::filesystem::temp_directory_path() / "citydrive_texture_test.png";
  ASSERT_TRUE(texture.SavePng(path.string()));
  std::shared_ptr<Texture> loaded = Texture::LoadFile(path.string());
  std::filesystem::remove(path);
  ASSERT_EQ(loaded->Width(), 3);
  ASSERT_EQ(loaded->Height(), 2);
  EXPECT_EQ(loaded->Pixels(), texture.Pixels());
  EXPECT_EQ(loaded->GetPixel(0, 0), (Color32{255, 0, 0, 255}));
}

TEST(TextureTest, MissingFileGivesWhiteAndOneLine) {
  LogCapture log;
  std::shared_ptr<Texture> t = Texture::LoadFile("/no/such/picture.png");
  EXPECT_EQ(t, Texture::White());
  EXPECT_TRUE(log.Contains(LogLevel::WARNING, "/no/such/picture.png"));
  EXPECT_EQ(Texture::Decode({1, 2, 3}), nullptr);
}

TEST(TextureTest, VersionMovesWithEveryChangeAndOutsidePixelsAreIgnored) {
  Texture t(2, 2);
  auto v = t.Version();
  t.SetPixel(1, 1, {1, 2, 3, 4});
  EXPECT_GT(t.Version(), v);
  t.SetPixel(5, 5, {1, 2, 3, 4});
  EXPECT_EQ(t.GetPixel(5, 5), (Color32{0, 0, 0, 0}));
}

TEST(SpriteTest, UvRectIsTheFractionOfTheTexture) {
  auto texture = std::make_shared<Texture>(200, 100);
  Sprite sprite(texture, Rect{50, 25, 100, 50});
  Rect uv = sprite.UvRect();
  EXPECT_FLOAT_EQ(uv.x, 0.25f);
  EXPECT_FLOAT_EQ(uv.y, 0.25f);
  EXPECT_FLOAT_EQ(uv.width, 0.5f);
  EXPECT_FLOAT_EQ(uv.height, 0.5f);
  EXPECT_EQ(Sprite(nullptr).GetTexture(), Texture::White());
}

}  // namespace
}  // namespace engine
