#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace txdview {

// The platform identifier every texture record carries in the first word of
// its structure body. PlayStation 2 and PC (Direct3D 8 and 9) dictionaries
// are walked and decoded; the others are recognised so the user is told
// what the file is.
inline constexpr uint32_t kPlayStation2Platform = 0x00325350;  // "PS2" and a zero byte
inline constexpr uint32_t kDirect3D8Platform = 8;
inline constexpr uint32_t kDirect3D9Platform = 9;

// The platform a listed texture was made for. PC rasters decode to plain
// RGBA whose alpha 255 is opaque; the console's use 128 for opaque.
enum class TexturePlatform { PlayStation2, Direct3D8, Direct3D9 };

// The platform of an identifier that can be walked, or nothing.
std::optional<TexturePlatform> ReadablePlatform(uint32_t platformId);

// "PC Direct3D 8", "PC Direct3D 9", "Xbox", "GameCube", or nothing for
// other values.
std::optional<std::string> KnownPlatformName(uint32_t platformId);

// "D3D8" or "D3D9": the short name of a PC platform in the texture list.
const char* ShortPlatformName(TexturePlatform platform);

// The message that ends the listing of a dictionary made for a platform
// that cannot be read, naming that platform when it is a known one.
std::string UnreadablePlatformMessage(uint32_t platformId);

}  // namespace txdview
