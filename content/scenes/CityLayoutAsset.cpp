/*
 * Loads the city layout on the first request and keeps it behind one mutex, so later calls return
 * the same pointer until Forget drops it.
 */
#include "content/scenes/CityLayoutAsset.h"

#include <memory>
#include <mutex>
#include <string>

#include "engine/resources/Resources.h"

namespace content {
namespace {

std::mutex& Mutex() {
  static std::mutex mutex;
  return mutex;
}

std::unique_ptr<CityLayout>& Kept() {
  static std::unique_ptr<CityLayout> kept;
  return kept;
}

}  // namespace

const CityLayout* CityLayoutAsset::Get() {
  std::lock_guard lock(Mutex());
  if (!Kept()) {
    if (std::optional<std::string> text = engine::Resources::LoadText(CityLayout::RESOURCE_NAME)) {
      if (auto layout = CityLayoutFromText(*text, CityLayout::RESOURCE_NAME)) {
        Kept() = std::make_unique<CityLayout>(std::move(*layout));
      }
    }
  }
  return Kept().get();
}

// Pointers handed out by Get dangle after this, so no caller may still hold one.
void CityLayoutAsset::Forget() {
  std::lock_guard lock(Mutex());
  Kept().reset();
}

}  // namespace content
