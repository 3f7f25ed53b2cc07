// Any small picture: every writer either encodes it into a file whose header
// matches the picture, or refuses it with EImageWrite. Bitmaps, Targa and
// PNG are lossless and are read back pixel for pixel.
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "tests/txdview/FuzzTarget.h"
#include "txdview/core/BmpWriter.h"
#include "txdview/core/IndexedImage.h"
#include "txdview/core/JpegWriter.h"
#include "txdview/core/PngWriter.h"
#include "txdview/core/ShownImage.h"
#include "txdview/core/TgaWriter.h"
#include "txdview/core/TxdErrors.h"

namespace txdtest {

namespace {

void Require(bool rule) {
  if (!rule) std::abort();
}

uint32_t Get32(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// Reads the bytes as a cycle, so a short input still fills a picture.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Next() { return size_ == 0 ? 0 : data_[pos_++ % size_]; }
  uint32_t Next16() { return Next() | (Next() << 8); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Checks the bitmap's headers and every stored pixel against the picture.
void CheckBmp(const std::vector<uint8_t>& bmp, const txdview::ShownImage& shown) {
  Require(bmp.size() >= 54 && bmp[0] == 'B' && bmp[1] == 'M' && Get32(bmp, 2) == bmp.size());
  const size_t dataOffset = Get32(bmp, 10);
  if (const auto* indexed = std::get_if<txdview::IndexedImage>(&shown)) {
    Require(Get32(bmp, 18) == indexed->Width && Get32(bmp, 22) == indexed->Height);
    const size_t stride = (indexed->Width + 3) & ~size_t{3};
    Require(bmp.size() == dataOffset + stride * indexed->Height);
    for (uint32_t y = 0; y < indexed->Height; ++y) {
      for (uint32_t x = 0; x < indexed->Width; ++x) {
        const uint8_t stored = bmp[dataOffset + (indexed->Height - 1 - y) * stride + x];
        Require(stored == indexed->Indices[static_cast<size_t>(y) * indexed->Width + x]);
      }
    }
  } else {
    const auto& rgb = std::get<txdview::RgbImage>(shown);
    Require(Get32(bmp, 18) == rgb.Width && Get32(bmp, 22) == rgb.Height);
    const size_t stride = (rgb.Width * 3 + 3) & ~size_t{3};
    Require(bmp.size() == dataOffset + stride * rgb.Height);
    for (uint32_t y = 0; y < rgb.Height; ++y) {
      for (uint32_t x = 0; x < rgb.Width; ++x) {
        const uint8_t* stored = &bmp[dataOffset + (rgb.Height - 1 - y) * stride + x * 3];
        const uint8_t* pixel = &rgb.Pixels[(static_cast<size_t>(y) * rgb.Width + x) * 3];
        Require(stored[0] == pixel[2] && stored[1] == pixel[1] && stored[2] == pixel[0]);
      }
    }
  }
}

void CheckPng(const std::vector<uint8_t>& png, const txdview::CurrentTexture& texture, bool brighten) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Require(png_image_begin_read_from_memory(&image, png.data(), png.size()) != 0);
  Require(image.width == texture.Width && image.height == texture.Height);
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  Require(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0);
  Require(pixels == txdview::MakeRgbaPixels(texture, brighten));
}

}  // namespace

void ExerciseImageWriters(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  txdview::CurrentTexture texture;
  texture.Depth = std::array<uint32_t, 3>{4, 8, 32}[in.Next() % 3];
  const uint8_t flags = in.Next();
  const bool brighten = flags & 1, alphaView = flags & 2;
  texture.Width = in.Next16();
  texture.Height = in.Next16();
  // Small pictures keep runs fast; one row or column past what Targa can
  // hold, and empty ones of any size, stay possible.
  if ((flags & 0xF8) == 0x08) {
    texture.Width |= 0x10000;
    texture.Height %= 2;
  } else if (uint64_t{texture.Width} * texture.Height > 4096) {
    texture.Width %= 64;
    texture.Height %= 64;
  }
  const size_t cells = static_cast<size_t>(texture.Width) * texture.Height;
  // Sometimes no grid at all, as after a failed decode.
  const bool decoded = (flags & 4) == 0;
  for (auto& entry : texture.Palette) {
    for (uint8_t& b : entry) b = in.Next();
  }
  if (decoded && texture.DirectColour()) {
    texture.Colours.resize(cells);
    for (auto& colour : texture.Colours) {
      for (uint8_t& b : colour) b = in.Next();
    }
  } else if (decoded) {
    texture.Pixels.resize(cells);
    for (uint8_t& p : texture.Pixels) p = in.Next();
  }

  const txdview::ShownImage shown = txdview::MakeShownImage(texture, alphaView, brighten);
  CheckBmp(txdview::EncodeBmp(shown), shown);

  const bool empty = cells == 0;
  const bool tgaFits = empty || (texture.Width <= 0xFFFF && texture.Height <= 0xFFFF);
  try {
    const auto tga = txdview::EncodeTga(texture, brighten);
    Require(tgaFits && tga.size() == 18 + cells * 4);
    Require(empty || (tga[12] | (tga[13] << 8)) == static_cast<int>(texture.Width));
    Require(std::equal(tga.begin() + 18, tga.end(), txdview::MakeBgraPixels(texture, brighten).begin()));
  } catch (const txdview::EImageWrite&) {
    Require(!tgaFits);
  }
  try {
    CheckPng(txdview::EncodePng(texture, brighten), texture, brighten);
    Require(!empty);
  } catch (const txdview::EImageWrite&) {
    Require(empty || texture.Width > 1000000 || texture.Height > 1000000);  // libpng's own limit
  }
  try {
    const auto jpeg = txdview::EncodeJpeg(shown);
    Require(!empty && jpeg.size() > 4 && jpeg[0] == 0xFF && jpeg[1] == 0xD8);
    Require(jpeg[jpeg.size() - 2] == 0xFF && jpeg.back() == 0xD9);
  } catch (const txdview::EImageWrite&) {
    Require(empty || texture.Width > 65500 || texture.Height > 65500);  // JPEG's own limit
  }
}

}  // namespace txdtest
