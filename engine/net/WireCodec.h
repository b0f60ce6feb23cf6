// Encodes wire messages to bytes and decodes bytes from the network, which may be anything.
// Decoding never trusts its input: sizes and nesting are capped before anything is allocated,
// every field must have exactly its type, floats must be finite, map keys unique and the whole
// buffer consumed. A well-formed message of an unknown type is told apart from garbage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/WireMessage.h"

namespace engine::wire {

enum class DecodeStatus { OK, MALFORMED, UNKNOWN_TYPE };

struct DecodeResult {
  DecodeStatus status = DecodeStatus::MALFORMED;
  std::optional<WireMessage> message;
  std::string error;  // what was wrong, for the log line
};

// Stream records travel lighter than other values: a vector as fixed point (2 mm steps within
// 2 km of the origin, whole beyond), a rotation of unit length as its three smallest components
// (about a tenth of a degree); a reader gets floats back. The value a reader will get:
NetValue StreamValueAsReceived(const NetValue& value);

std::vector<uint8_t> Encode(const WireMessage& message);
DecodeResult Decode(const uint8_t* data, size_t size);
inline DecodeResult Decode(const std::vector<uint8_t>& bytes) {
  return Decode(bytes.data(), bytes.size());
}

// The wire version of a hello of any version (whose other fields may not decode here); none
// when the bytes are no hello.
std::optional<int32_t> PeekHelloProtocol(const uint8_t* data, size_t size);

}  // namespace engine::wire
