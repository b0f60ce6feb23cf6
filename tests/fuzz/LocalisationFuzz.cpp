// The localisation layer over an arbitrary text table: the input's first part lists ids (one a
// line) and the rest is the table the manager loads. Lookups, edits and the format rule of
// formatted labels run on whatever loaded; nothing may crash or read out of bounds.
#include <cstdint>
#include <string>

#include "engine/core/TextFormat.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "game/ui/LocalizationSettings.h"
#include "game/ui/LocalizedFormatText.h"
#include "game/ui/TextLocalizationManager.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/testing/HeadlessWorld.h"

namespace {

void Use(const game::TextLocalizationManager& manager, std::string_view id) {
  std::optional<std::string> text = manager.GetValue(id);
  if (text && game::LocalizedFormatText::TakesOneArgument(*text)) {
    (void)engine::Format(*text, "12");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  static const bool setUp = [] {
    engine::Resources::SetRoot(fuzz::ScratchFolder() / "content");
    return true;
  }();
  (void)setUp;
  std::vector<std::string_view> parts = fuzz::Parts(fuzz::Text(data, size), 2);
  std::string_view ids = parts.size() > 1 ? parts[0] : std::string_view();
  fuzz::WriteScratch("content/English/Data.xml", parts.back());
  engine::Prefs::SetCurrent(std::make_shared<engine::MemoryPreferenceStore>());
  game::LocalizationSettings::Forget();

  engine::testing::HeadlessWorld world;
  auto& manager = world.Create("Localisation").AddComponent<game::TextLocalizationManager>();
  for (size_t start = 0; start <= ids.size();) {
    size_t end = std::min(ids.find('\n', start), ids.size());
    Use(manager, ids.substr(start, end - start));
    start = end + 1;
  }
  if (manager.HasData()) {
    manager.AddValue("fuzz-added", "a {0} b");
    Use(manager, "fuzz-added");
    manager.RemoveValue("fuzz-added");
    for (const engine::XmlNode& node : manager.Data()->Root().Children()) {
      Use(manager, node.Attribute("id").value_or(""));
    }
  }
  return 0;
}
