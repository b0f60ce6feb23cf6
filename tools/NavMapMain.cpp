// navmap: draws the navigation mesh of the city from above into a PNG (areas coloured, links
// red). It bakes the checked-in city layout, or draws a cache file when one is given. The
// README shows its picture of the city: `navmap --out docs/navmesh.png` (scripts/pictures).
#include <iostream>

#include <CLI/CLI.hpp>

#include "content/layout/CityLayout.h"
#include "engine/navigation/NavMeshBaker.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/resources/Resources.h"
#include "tools/navmap/CityNavInput.h"
#include "tools/navmap/NavMeshPicture.h"

int main(int argc, char** argv) {
  CLI::App app{"navmap: the CityDrive navigation mesh seen from above"};
  std::string pictureFile = "navmesh.png";
  std::string cacheFile;
  int pixels = 1024;
  app.add_option("--out", pictureFile, "the PNG to write")->capture_default_str();
  app.add_option("--cache", cacheFile, "draw this cache file instead of baking the layout");
  app.add_option("--pixels", pixels, "width of the picture")
      ->capture_default_str()
      ->check(CLI::Range(64, 8192));
  CLI11_PARSE(app, argc, argv);

  auto text = engine::Resources::LoadText(content::CityLayout::RESOURCE_NAME);
  auto layout = text ? content::CityLayoutFromText(*text) : std::nullopt;
  if (!layout) {
    std::cerr << "navmap: the city layout could not be read\n";
    return 1;
  }
  engine::NavMeshBuildInput input = tools::CityNavInput(*layout);
  std::shared_ptr<engine::NavMesh> mesh;
  if (cacheFile.empty()) {
    mesh = engine::NavMeshBaker::Bake(input);
  } else {
    std::string fault;
    mesh = engine::NavMeshCache::Read(cacheFile, input.Hash(), fault);
    if (!mesh) {
      std::cerr << "navmap: " << cacheFile << ": " << fault << "\n";
      return 1;
    }
  }
  if (!mesh) {
    std::cerr << "navmap: nothing was baked\n";
    return 1;
  }
  const content::LayoutRect& b = layout->bounds;
  engine::Bounds area = engine::Bounds::FromMinMax({b.x - b.width / 2, 0, b.z - b.depth / 2},
                                                   {b.x + b.width / 2, 0, b.z + b.depth / 2});
  if (!citygen::WritePng(tools::DrawNavMesh(*mesh, area, pixels), pictureFile)) {
    return 1;
  }
  std::cout << "navmap: " << pictureFile << ": " << mesh->TileCount() << " tiles, "
            << mesh->PolygonCount() << " polygons, " << mesh->Links().size() << " links\n";
  return 0;
}
