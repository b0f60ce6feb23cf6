/*
 * Checks pixel storage, PNG reading and writing, and lookup of textures by name. Loading a file
 * that cannot be used gives the shared white texture and a warning, while Decode gives null, so
 * the tests tell the two apart. Files are written to the system's temporary directory and removed
 * again.
 */
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/TextureLibrary.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

TEST(TextureTest, PngRoundTripKeepsPixelsAndBottomUpRows) {
  Texture texture(3, 2, {0, 0, 0, 255});
  texture.SetPixel(0, 0, {255, 0, 0, 255});  // bottom left
  // An alpha of 128 shows that partly transparent pixels survive the file unchanged.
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

// A header alone may claim a gigabyte of pixels; the image is refused before it is decoded.
TEST(TextureTest, AnImageClaimingTooManyPixelsIsRefusedUnread) {
  // Width and height are big-endian: 0x3E80 is 16000. At four bytes a pixel, 16000 x 16000 would
  // take 1,024,000,000 bytes.
  std::vector<uint8_t> png = {0x89, 'P', 'N',  'G',  '\r', '\n', 0x1A, '\n',  // signature
                              0,    0,   0,    13,   'I',  'H',  'D',  'R',   // header chunk
                              0,    0,   0x3E, 0x80, 0,    0,    0x3E, 0x80,  // 16000 x 16000
                              8,    6,   0,    0,    0,    0,    0,    0,    0};
  EXPECT_EQ(Texture::Decode(png), nullptr);
  auto path = std::filesystem::temp_directory_path() / "citydrive_texture_huge.png";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // LoadFile opens the path.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  LogCapture log;
  EXPECT_EQ(Texture::LoadFile(path.string()), Texture::White());
  std::filesystem::remove(path);
  EXPECT_TRUE(log.Contains(LogLevel::WARNING, "claims 16000 x 16000 pixels, over the cap"));
}

TEST(TextureTest, VersionMovesWithEveryChangeAndOutsidePixelsAreIgnored) {
  Texture t(2, 2);
  auto v = t.Version();
  t.SetPixel(1, 1, {1, 2, 3, 4});
  EXPECT_GT(t.Version(), v);
  // Writing outside the 2 x 2 image does nothing, and reading there gives transparent black.
  t.SetPixel(5, 5, {1, 2, 3, 4});
  EXPECT_EQ(t.GetPixel(5, 5), (Color32{0, 0, 0, 0}));
}

TEST(TextureLibraryTest, RegisteredNamesFirstThenContentFilesThenWhite) {
  auto dir = std::filesystem::temp_directory_path() / "citydrive_texture_library";
  std::filesystem::create_directories(dir / "Icons");
  Texture(4, 2, {9, 8, 7, 255}).SavePng((dir / "Icons" / "Coin.png").string());
  // The root must be set before the first Get, since names are resolved to files below it.
  Resources::SetRoot(dir);

  std::shared_ptr<Texture> coin = TextureLibrary::Get("Icons/Coin");
  EXPECT_EQ(coin->Width(), 4);
  EXPECT_EQ(TextureLibrary::Get("Icons/Coin"), coin);  // read once
  EXPECT_TRUE(TextureLibrary::IsLoaded("Icons/Coin"));

  auto made = std::make_shared<Texture>(1, 1);
  // A registered texture wins even though the file of that name was already loaded.
  TextureLibrary::Register("Icons/Coin", made);
  EXPECT_EQ(TextureLibrary::Get("Icons/Coin"), made);
  TextureLibrary::Unregister("Icons/Coin");

  // A name that climbs out of the root or is absolute ends like a missing file: white, with the
  // name in the log.
  for (const char* bad : {"Icons/Missing", "../secret", "/etc/passwd"}) {
    LogCapture log;
    EXPECT_EQ(TextureLibrary::Get(bad), Texture::White()) << bad;
    EXPECT_TRUE(log.Contains(bad)) << bad;
    TextureLibrary::Unregister(bad);
  }
  // The root is reset before its directory is deleted, so later tests do not look there.
  Resources::SetRoot({});
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
