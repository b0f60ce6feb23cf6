// citygen: writes the city layout (JSON) and its picture (PNG) from a seed. The checked-in
// content/city files are its output for the default options: regenerate them with
// `cmake --build <dir> --target city_layout`.
#include <fstream>
#include <iostream>

#include <CLI/CLI.hpp>

#include "content/layout/CityLayout.h"
#include "tools/citygen/CityGenerator.h"
#include "tools/citygen/CityPicture.h"

int main(int argc, char** argv) {
  CLI::App app{"citygen: the CityDrive city layout and its picture"};
  citygen::CityGenOptions options;
  std::string layoutFile = "City.json";
  std::string pictureFile;
  int pixels = 1024;
  app.add_option("--seed", options.seed, "seed of the layout")->capture_default_str();
  // GenerateCity lays the places out nine to a row. Forty fill four rows and four places of the
  // fifth; a 41st would stand in the middle of that row, exactly on the player start.
  app.add_option("--garages", options.garagePlaces, "garage and dealer places (one per car)")
      ->capture_default_str()
      ->check(CLI::Range(1, 40));
  app.add_option("--out", layoutFile, "the layout file to write")->capture_default_str();
  app.add_option("--picture", pictureFile, "also draw the city from above into this PNG");
  app.add_option("--pixels", pixels, "width of the picture")
      ->capture_default_str()
      ->check(CLI::Range(64, 8192));
  CLI11_PARSE(app, argc, argv);

  content::CityLayout layout = citygen::GenerateCity(options);
  std::ofstream out(layoutFile, std::ios::binary);
  out << content::CityLayoutToText(layout);
  // The stream buffers, so a write error may show only at the flush. A file that failed to open
  // ends up here too, since its fail bit stays set.
  if (!out.flush()) {
    std::cerr << "citygen: could not write " << layoutFile << "\n";
    return 1;
  }
  std::cout << "citygen: " << layoutFile << ": " << layout.surfaces.size() << " surfaces, "
            << layout.solids.size() << " solids, " << layout.places.size() << " places, "
            << layout.trafficPoints.size() << " lane points, " << layout.walkPoints.size()
            << " walking points\n";
  if (!pictureFile.empty()) {
    // The layout file is already written by now, so a failure here ends with exit code 1 but
    // leaves the new JSON in place.
    if (!citygen::WritePng(citygen::DrawCity(layout, pixels), pictureFile)) {
      return 1;
    }
    std::cout << "citygen: " << pictureFile << "\n";
  }
  return 0;
}
