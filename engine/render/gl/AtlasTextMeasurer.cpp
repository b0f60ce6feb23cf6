/*
 * Each method looks up the font's atlas on every call and passes the same arguments to the
 * monospace fallback when there is none, so a caller gets a measure either way and need not know
 * which source gave it.
 */
#include "engine/render/gl/AtlasTextMeasurer.h"

#include "engine/render/FontAtlas.h"

namespace engine {

float AtlasTextMeasurer::Width(std::string_view font, std::string_view text, float fontSize) const {
  auto atlas = FontAtlas::ForName(font);
  return atlas ? atlas->Width(text, fontSize) : fallback_.Width(font, text, fontSize);
}

float AtlasTextMeasurer::LineHeight(std::string_view font, float fontSize) const {
  auto atlas = FontAtlas::ForName(font);
  return atlas ? atlas->LineHeight(fontSize) : fallback_.LineHeight(font, fontSize);
}

float AtlasTextMeasurer::Ascent(std::string_view font, float fontSize) const {
  auto atlas = FontAtlas::ForName(font);
  return atlas ? atlas->Ascent(fontSize) : fallback_.Ascent(font, fontSize);
}

}  // namespace engine
