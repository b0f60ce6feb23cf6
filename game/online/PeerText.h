// Text that came from another client, made safe where the game reads it: valid UTF-8 (each
// ill-formed sequence becomes U+FFFD), cut to a byte cap on a code-point boundary, and, for the
// log, with control characters written as escapes so a peer cannot forge log lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace game {

class PeerText {
 public:
  // Valid UTF-8 of at most `maxBytes` bytes, never cut inside a code point.
  static std::string Clean(std::string_view text, size_t maxBytes);
  // The longest prefix of valid UTF-8 `text` of at most `maxBytes` bytes ending on a code-point
  // boundary.
  static size_t CutPoint(std::string_view text, size_t maxBytes);
  // Clean text for the screen: control characters and line breaks dropped.
  static std::string Printable(std::string_view text, size_t maxBytes);
  static bool HasControl(std::string_view text);
  // The first `count` characters (code points) of valid UTF-8 `text`.
  static std::string FirstChars(std::string_view text, size_t count);
  // Control characters (below 0x20, and 0x7f) as "\n", "\t", "\r" or "\xNN".
  static std::string ForLog(std::string_view text);
  // Writes "<what>: <value> reads as the default" once per `key` for the process.
  static void WarnOnce(const std::string& key, std::string_view what);
};

}  // namespace game
