#pragma once

#include <variant>

#include "txdview/core/IndexedImage.h"
#include "txdview/core/RgbImage.h"
#include "txdview/core/TextureDecoder.h"

namespace txdview {

// What the viewer shows and what the bitmap and JPEG exports write: palette
// indices for paletted textures and for every alpha view (a direct-colour
// texture's alpha view is indexed into a grey ramp), true colour for the
// colour view of a direct-colour texture (32-bit PS2, and every PC one).
// Brightening applies to PS2 alphas only.
using ShownImage = std::variant<IndexedImage, RgbImage>;

ShownImage MakeShownImage(const CurrentTexture& texture, bool alphaView, bool brighten);

}  // namespace txdview
