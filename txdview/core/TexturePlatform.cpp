#include "txdview/core/TexturePlatform.h"

namespace txdview {

std::optional<std::string> KnownPlatformName(uint32_t platformId) {
  switch (platformId) {
    case 8: return "PC Direct3D 8";
    case 9: return "PC Direct3D 9";
    case 5: return "Xbox";
    default: return std::nullopt;
  }
}

std::string NotPlayStation2Message(uint32_t platformId) {
  std::string message = "This is not a PlayStation 2 texture dictionary.";
  if (const auto name = KnownPlatformName(platformId)) message += "\nIt is a " + *name + " dictionary.";
  return message;
}

}  // namespace txdview
