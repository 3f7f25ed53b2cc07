#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace txdview {

// The platform identifier every texture record carries in the first word of
// its structure body. Only PlayStation 2 dictionaries can be walked and
// decoded; the others are recognised so the user is told what the file is.
inline constexpr uint32_t kPlayStation2Platform = 0x00325350;  // "PS2" and a zero byte

// "PC Direct3D 8", "PC Direct3D 9", "Xbox", or nothing for other values.
std::optional<std::string> KnownPlatformName(uint32_t platformId);

// The message that ends the listing of a dictionary made for another
// platform, naming that platform when it is a known one.
std::string NotPlayStation2Message(uint32_t platformId);

}  // namespace txdview
