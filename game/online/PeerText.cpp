/*
 * Repairs, shortens and escapes text. Clean is the base step, which Printable builds on by
 * dropping control characters; ForLog keeps them visible as escapes, and WarnOnce logs through it.
 */
#include "game/online/PeerText.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Utf16.h"

namespace game {

size_t PeerText::CutPoint(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) {
    return text.size();
  }
  // `text[cut]` is in range because the text is longer than `maxBytes`. For "aé" (bytes 61 C3 A9)
  // and a cap of 2, A9 is a continuation byte, so the cut moves to 1 and leaves "a".
  size_t cut = maxBytes;
  // Step back over continuation bytes (10xxxxxx) to the start of the cut code point.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
    --cut;
  }
  return cut;
}

std::string PeerText::Clean(std::string_view text, size_t maxBytes) {
  // The round trip through UTF-16 replaces ill-formed sequences. It must come before the cut,
  // which needs valid UTF-8, and a replacement takes three bytes, so the text can grow.
  std::string valid = engine::ToUtf8(engine::ToUtf16(text));
  valid.resize(CutPoint(valid, maxBytes));
  return valid;
}

namespace {

bool IsControl(char c) {
  // Where char is signed, bytes from 0x80 up would be negative and pass as below 0x20.
  auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f;
}

}  // namespace

bool PeerText::HasControl(std::string_view text) {
  return std::any_of(text.begin(), text.end(), IsControl);
}

std::string PeerText::FirstChars(std::string_view text, size_t count) {
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only bytes that start a code point are counted. For "aéb" and a count of 2 the starts are at
    // 0, 1 and 3; the third one ends the result after three bytes, "aé".
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && chars++ == count) {
      return std::string(text.substr(0, i));
    }
  }
  return std::string(text);
}

std::string PeerText::Printable(std::string_view text, size_t maxBytes) {
  std::string out = Clean(text, maxBytes);
  out.erase(std::remove_if(out.begin(), out.end(), IsControl), out.end());
  return out;
}

std::string PeerText::ForLog(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", byte);
      out += buf;
    } else {
      out += c;
    }
  }
  return out;
}

void PeerText::WarnOnce(const std::string& key, std::string_view what) {
  static std::mutex mutex;
  static std::set<std::string> warned;
  {
    std::lock_guard lock(mutex);
    // insert reports whether the key is new, so test and marking are one step under the lock; the
    // lock is released before logging.
    if (!warned.insert(key).second) {
      return;
    }
  }
  engine::Log::Warning(ForLog(what) + " reads as the default");
}

}  // namespace game
