// contenticons: draws the car, language and HUD icons into the content folder
// (icons/cars/<id>.png, icons/languages/<Language>.png, icons/hud/<name>.png). The checked-in
// icons are its output:
// regenerate them with `cmake --build <dir> --target content_icons`.
#include <filesystem>
#include <iostream>

#include <CLI/CLI.hpp>

#include "content/templates/CarModels.h"
#include "engine/input/Language.h"
#include "tools/citygen/CityPicture.h"
#include "tools/icons/ContentIcons.h"
#include "tools/icons/HudSymbols.h"

int main(int argc, char** argv) {
  CLI::App app{"contenticons: the CityDrive car and language icons"};
  std::string out = "icons";
  app.add_option("--out", out, "the icons folder to write into")->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  const std::filesystem::path root = out;
  // All three folders are made before any drawing, since the writes below put their files straight
  // into them. A folder that already exists is left as it is.
  std::filesystem::create_directories(root / "cars");
  std::filesystem::create_directories(root / "languages");
  std::filesystem::create_directories(root / "hud");
  int written = 0;
  // A failed write is not counted and does not stop the run, so the other icons are still drawn.
  // The shortfall shows in the exit code.
  auto write = [&](const icons::Icon& icon, const std::filesystem::path& file) {
    if (citygen::WritePngFile(file, icon.width, icon.height, 4, icon.rgba.data())) {
      ++written;
    }
  };
  for (const content::CarModel& model : content::CarModels()) {
    write(icons::DrawCarIcon(model), root / "cars" / (std::string(model.id) + ".png"));
  }
  for (engine::Language language :
       {engine::Language::ENGLISH, engine::Language::GERMAN, engine::Language::SPANISH}) {
    write(icons::DrawLanguageIcon(language),
          root / "languages" / (std::string(engine::LanguageName(language)) + ".png"));
  }
  for (content::HudIcon symbol : content::HUD_ICONS) {
    // Two files per symbol: the plain name for the bare symbol, and the name with "_disc" for the
    // one on a dark disc.
    for (bool onDisc : {false, true}) {
      const std::string name = std::string(content::HudIconName(symbol)) + (onDisc ? "_disc" : "");
      write(icons::DrawHudSymbol(symbol, static_cast<int>(content::HUD_ICON_PIXELS), onDisc),
            root / "hud" / (name + ".png"));
    }
  }
  std::cout << "contenticons: " << written << " icons in " << root.string() << "\n";
  // The 3 is the length of the language list above and must change with it, or a full run returns
  // 1. With 8 cars and 10 symbols, 8 + 3 + 20 = 31 files are expected.
  const size_t expected = content::CarModels().size() + 3 + 2 * content::HUD_ICONS.size();
  return written == static_cast<int>(expected) ? 0 : 1;
}
