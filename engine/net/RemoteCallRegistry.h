// The process-wide list of operation names that may be called remotely. The room server admits
// a remote call only when its name is listed here or in its settings; receivers list theirs when
// they define them. Thread-safe: an in-process server reads it from its own thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class RemoteCallRegistry {
 public:
  static void Register(std::string_view name);
  static bool Contains(std::string_view name);
  static std::vector<std::string> Names();
};

}  // namespace engine
