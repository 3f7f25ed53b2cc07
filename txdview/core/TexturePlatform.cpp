/*
 * Maps the platform identifier of a texture record to what the viewer can do with it: a decodable
 * TexturePlatform, a display name for recognised but unreadable platforms, a short label for the
 * list, and the message shown when a dictionary cannot be read.
 */
#include "txdview/core/TexturePlatform.h"

#include <cstdio>

namespace txdview {

std::optional<TexturePlatform> ReadablePlatform(uint32_t platformId) {
  switch (platformId) {
    case kPlayStation2Platform: return TexturePlatform::PlayStation2;
    case kDirect3D8Platform: return TexturePlatform::Direct3D8;
    case kDirect3D9Platform: return TexturePlatform::Direct3D9;
    default: return std::nullopt;
  }
}

std::optional<std::string> KnownPlatformName(uint32_t platformId) {
  switch (platformId) {
    case kDirect3D8Platform: return "PC Direct3D 8";
    case kDirect3D9Platform: return "PC Direct3D 9";
    case 5: return "Xbox";
    case 6: return "GameCube";
    default: return std::nullopt;
  }
}

const char* ShortPlatformName(TexturePlatform platform) {
  switch (platform) {
    case TexturePlatform::PlayStation2: return "PS2";
    case TexturePlatform::Direct3D8: return "D3D8";
    case TexturePlatform::Direct3D9: return "D3D9";
  }
  return "";
}

std::string UnreadablePlatformMessage(uint32_t platformId) {
  std::string message = "This is neither a PlayStation 2 nor a PC texture dictionary.";
  if (const auto name = KnownPlatformName(platformId)) {
    // Only a first-letter match counts, so "PC Direct3D 8" and "GameCube" take "a".
    const bool vowel = name->find_first_of("AEIOUX") == 0;  // "an Xbox"
    message += "\nIt is " + std::string(vowel ? "an " : "a ") + *name + " dictionary.";
  } else {
    char id[16];
    // Unknown identifiers are shown as eight upper-case hex digits, so 7 becomes "0x00000007". The
    // 16-byte buffer holds those ten characters and the terminator.
    std::snprintf(id, sizeof id, "0x%08X", static_cast<unsigned>(platformId));
    message += "\nIts platform id is " + std::string(id) + ".";
  }
  return message;
}

}  // namespace txdview
