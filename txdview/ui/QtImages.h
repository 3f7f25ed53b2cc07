#pragma once

#include <QImage>
#include <QString>

#include <string>

#include "txdview/core/IndexedImage.h"
#include "txdview/core/RgbImage.h"
#include "txdview/core/ShownImage.h"
#include "txdview/core/TextureDecoder.h"

namespace txdview {

// Core pictures as QImages (deep copies; the core data may change after).
QImage ToQImage(const IndexedImage& image);
QImage ToQImage(const RgbImage& image);
QImage ToQImage(const ShownImage& image);
QImage PaletteStripImage(const CurrentTexture& texture, bool alphaView, bool brighten);

// Paths cross between Qt and the core as the file system's bytes.
std::string ToNativePath(const QString& path);
QString FromNativePath(const std::string& path);
// Texts of the file (names) and messages: UTF-8, with stray bytes replaced.
QString FromCoreText(const std::string& text);

}  // namespace txdview
