#include "tools/icons/ContentIcons.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "tools/citygen/CityPicture.h"
#include "tools/icons/HudSymbols.h"

namespace icons {
namespace {

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pixels that are not clear.
int Covered(const Icon& icon) {
  int covered = 0;
  for (int y = 0; y < icon.height; ++y) {
    for (int x = 0; x < icon.width; ++x) {
      // The low byte of a pixel is its alpha, so faint pixels count as much as opaque ones.
      covered += (icon.Pixel(x, y) & 0xFF) != 0;
    }
  }
  return covered;
}

TEST(ContentIconsTest, ACarIconShowsItsPaintAndBiggerCarsCoverMore) {
  const content::CarModel* hatch = content::FindCarModel("hatch");
  const content::CarModel* van = content::FindCarModel("van");
  ASSERT_TRUE(hatch && van);
  Icon small = DrawCarIcon(*hatch);
  Icon big = DrawCarIcon(*van);
  EXPECT_GT(Covered(big), Covered(small) * 5 / 4);
  EXPECT_EQ(small.Pixel(0, 0) & 0xFF, 0u) << "the background is clear";
  // Low on the body, between the wheels: the paint.
  int x = small.width / 2,
      y = small.height - 4 -
          static_cast<int>((hatch->clearance + 0.2f) * static_cast<float>(small.width) / 5.6f);
  engine::Color paint = hatch->paint;
  // Adding 0.5 before the cast rounds to the nearest byte: a channel of 0.5 gives 128, where plain
  // truncation would give 127.
  std::uint32_t expected = (static_cast<std::uint32_t>(paint.r * 255 + 0.5f) << 24) |
                           (static_cast<std::uint32_t>(paint.g * 255 + 0.5f) << 16) |
                           (static_cast<std::uint32_t>(paint.b * 255 + 0.5f) << 8) | 0xFF;
  EXPECT_EQ(small.Pixel(x, y), expected);
}

TEST(ContentIconsTest, TheCheckedInIconsAreTheToolsOutput) {
  // One scratch file per process: builds side by side run this test at the same time.
  const auto temp = std::filesystem::temp_directory_path() /
                    ("citydrive_icon_check_" + std::to_string(::getpid()) + ".png");
  auto same = [&](const Icon& icon, const std::string& name) {
    std::optional<std::filesystem::path> checkedIn =
        engine::Resources::Find(name, std::array<std::string_view, 1>{".png"});
    ASSERT_TRUE(checkedIn) << name << " is missing";
    ASSERT_TRUE(citygen::WritePngFile(temp, icon.width, icon.height, 4, icon.rgba.data()));
    EXPECT_TRUE(Bytes(temp) == Bytes(*checkedIn))
        << name << " is stale: redraw the icons with `cmake --build <dir> --target content_icons`";
  };
  for (const content::CarModel& model : content::CarModels()) {
    same(DrawCarIcon(model), "icons/cars/" + std::string(model.id));
  }
  for (engine::Language language :
       {engine::Language::ENGLISH, engine::Language::GERMAN, engine::Language::SPANISH}) {
    same(DrawLanguageIcon(language),
         "icons/languages/" + std::string(engine::LanguageName(language)));
  }
  for (content::HudIcon symbol : content::HUD_ICONS) {
    same(DrawHudSymbol(symbol), content::HudIconTexture(symbol));
    same(DrawHudSymbol(symbol, 128, true), content::HudIconTexture(symbol, true));
  }
  std::filesystem::remove(temp);
}

TEST(ContentIconsTest, FlagsDiffer) {
  Icon english = DrawLanguageIcon(engine::Language::ENGLISH);
  Icon german = DrawLanguageIcon(engine::Language::GERMAN);
  Icon spanish = DrawLanguageIcon(engine::Language::SPANISH);
  EXPECT_NE(english.rgba, german.rgba);
  EXPECT_NE(german.rgba, spanish.rgba);
  EXPECT_EQ(german.Pixel(german.width / 2, 1), 0x000000FFu);
  EXPECT_EQ(english.Pixel(english.width / 2, english.height / 2), 0xC8102EFFu);
}

// Every control's symbol is its own picture, white with smooth edges on clear; the blinkers mirror
// each other.
TEST(HudSymbolsTest, EverySymbolIsDistinctWhiteAndSmooth) {
  std::vector<Icon> drawn;
  for (content::HudIcon symbol : content::HUD_ICONS) {
    Icon icon = DrawHudSymbol(symbol, 72);
    const std::string name(content::HudIconName(symbol));
    EXPECT_GT(Covered(icon), 72 * 72 / 10) << name << " draws too little";
    EXPECT_EQ(icon.Pixel(0, 0) & 0xFF, 0u) << name << ": the corner is clear";
    bool partial = false;
    for (size_t at = 0; at < icon.rgba.size(); at += 4) {
      EXPECT_EQ(icon.rgba[at], 255) << name;
      partial |= icon.rgba[at + 3] > 0 && icon.rgba[at + 3] < 255;
    }
    EXPECT_TRUE(partial) << name << ": edges are smoothed";
    for (const Icon& other : drawn) {
      EXPECT_NE(other.rgba, icon.rgba) << name << " looks like another symbol";
    }
    drawn.push_back(std::move(icon));
  }
  // On its disc a symbol stays white, the disc around it dark and opaque enough to read over the
  // world.
  Icon door = DrawHudSymbol(content::HudIcon::DOOR, 64, true);
  EXPECT_EQ(door.Pixel(32, 32) & 0xFFFFFF00u, 0xFFFFFF00u) << "the door's panel";
  const std::uint32_t rim = door.Pixel(32, 4);
  EXPECT_LT(rim >> 24, 64u);
  EXPECT_GT(rim & 0xFF, 150u);
  Icon left = DrawHudSymbol(content::HudIcon::BLINKER_LEFT, 64);
  Icon right = DrawHudSymbol(content::HudIcon::BLINKER_RIGHT, 64);
  for (int y = 0; y < 64; y += 7) {
    for (int x = 0; x < 64; x += 5) {
      EXPECT_EQ(left.Pixel(x, y), right.Pixel(63 - x, y)) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace icons
