// Measures UI text with the font atlases the renderer draws it with, so layout and drawing
// agree. Falls back to the monospace stand-in when a font file is missing.
#pragma once

#include "engine/ui/TextMeasurer.h"

namespace engine {

class AtlasTextMeasurer final : public TextMeasurer {
 public:
  float Width(std::string_view font, std::string_view text, float fontSize) const override;
  float LineHeight(std::string_view font, float fontSize) const override;
  float Ascent(std::string_view font, float fontSize) const override;

 private:
  MonospaceTextMeasurer fallback_;
};

}  // namespace engine
