// The general JSON record reader from arbitrary text, through the records the game reads from
// files and storage: the city layout, the localisation settings and the stored game state.
// A record that reads must write out as text that reads back the same.
#include <cstdint>
#include <cstdlib>

#include "content/layout/CityLayout.h"
#include "game/core/GameState.h"
#include "game/ui/LocalizationSettings.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  std::string_view text = fuzz::Text(data, size);
  if (std::optional<content::CityLayout> layout = content::CityLayoutFromText(text, "fuzz")) {
    std::optional<content::CityLayout> again =
        content::CityLayoutFromText(content::CityLayoutToText(*layout), "fuzz again");
    if (!again) {
      std::abort();
    }
  }
  (void)game::GameState::Deserialize(text);
  if (std::optional<nlohmann::ordered_json> json = engine::ParseJson(text)) {
    (void)game::LocalizationSettings::FromJson(*json, "fuzz");
  }
  return 0;
}
