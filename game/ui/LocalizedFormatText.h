// A label made of a localised format and one argument: when enabled its text becomes the
// format `formatId` with `arg` as {0}, or `arg` alone when the format is missing, malformed or
// asks for more than one argument (logged).
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace game {

class LocalizedFormatText final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(LocalizedFormatText)

  std::string formatId;
  std::string arg;

  // True when every format item of `format` is well-formed and names argument 0 only.
  static bool TakesOneArgument(std::string_view format);

 protected:
  void OnEnabled() override;
};

}  // namespace game
