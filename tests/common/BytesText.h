#pragma once

#include <string>

#include "engine/core/DocumentBytes.h"

// A document's bytes as one string, for comparing with text in tests.
inline std::string AsText(const engine::DocumentBytes& bytes) {
  const std::vector<uint8_t> all = bytes.ReadRange(0, bytes.Size());
  return {all.begin(), all.end()};
}
