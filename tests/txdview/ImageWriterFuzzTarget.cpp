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

// Reads a little-endian 32-bit field; four bytes must lie at at. The top byte is widened to
// unsigned first, so shifting it by 24 cannot reach the sign bit of int.
uint32_t Get32(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// Reads the bytes as a cycle, so a short input still fills a picture.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  // With no input every byte is 0; otherwise reading wraps round, so byte 5 of a 3-byte input is
  // data[2].
  uint8_t Next() { return size_ == 0 ? 0 : data_[pos_++ % size_]; }
  uint32_t Next16() { return Next() | (Next() << 8); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Checks the bitmap's headers and every stored pixel against the picture.
void CheckBmp(const std::vector<uint8_t>& bmp, const txdview::ShownImage& shown) {
  // 54 bytes is the smallest file holding the 14-byte file header and the 40-byte info header;
  // offset 2 must hold the whole file length.
  Require(bmp.size() >= 54 && bmp[0] == 'B' && bmp[1] == 'M' && Get32(bmp, 2) == bmp.size());
  const size_t dataOffset = Get32(bmp, 10);
  if (const auto* indexed = std::get_if<txdview::IndexedImage>(&shown)) {
    Require(Get32(bmp, 18) == indexed->width && Get32(bmp, 22) == indexed->height);
    // Indexed rows hold one byte per pixel, padded to a multiple of four: width 5 gives a stride
    // of 8.
    const size_t stride = (indexed->width + 3) & ~size_t{3};
    Require(bmp.size() == dataOffset + stride * indexed->height);
    for (uint32_t y = 0; y < indexed->height; ++y) {
      for (uint32_t x = 0; x < indexed->width; ++x) {
        // Rows are stored bottom-up, so picture row y sits at file row height - 1 - y.
        const uint8_t stored = bmp[dataOffset + (indexed->height - 1 - y) * stride + x];
        Require(stored == indexed->indices[static_cast<size_t>(y) * indexed->width + x]);
      }
    }
  } else {
    const auto& rgb = std::get<txdview::RgbImage>(shown);
    Require(Get32(bmp, 18) == rgb.width && Get32(bmp, 22) == rgb.height);
    // Three bytes per pixel, padded: width 5 needs 15 bytes and is stored in 16.
    const size_t stride = (rgb.width * 3 + 3) & ~size_t{3};
    Require(bmp.size() == dataOffset + stride * rgb.height);
    for (uint32_t y = 0; y < rgb.height; ++y) {
      for (uint32_t x = 0; x < rgb.width; ++x) {
        const uint8_t* stored = &bmp[dataOffset + (rgb.height - 1 - y) * stride + x * 3];
        const uint8_t* pixel = &rgb.pixels[(static_cast<size_t>(y) * rgb.width + x) * 3];
        // The file holds each pixel as B, G, R while the picture holds R, G, B.
        Require(stored[0] == pixel[2] && stored[1] == pixel[1] && stored[2] == pixel[0]);
      }
    }
  }
}

// Reads the PNG back with libpng's simplified interface, then compares its size and RGBA pixels
// with the texture and MakeRgbaPixels for the same brighten choice.
void CheckPng(const std::vector<uint8_t>& png, const txdview::CurrentTexture& texture, bool brighten) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Require(png_image_begin_read_from_memory(&image, png.data(), png.size()) != 0);
  Require(image.width == texture.width && image.height == texture.height);
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  Require(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0);
  Require(pixels == txdview::MakeRgbaPixels(texture, brighten));
}

}  // namespace

void ExerciseImageWriters(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  txdview::CurrentTexture texture;
  // One input byte modulo 3 picks the depth among 4, 8 and 32.
  texture.depth = std::array<uint32_t, 3>{4, 8, 32}[in.Next() % 3];
  const uint8_t flags = in.Next();
  // Bit 0 brightens, bit 1 shows alpha, bit 2 leaves the grid empty, and bits 3 to 7 equal to
  // 00001 select the over-wide case below.
  const bool brighten = flags & 1, alphaView = flags & 2;
  texture.width = in.Next16();
  texture.height = in.Next16();
  // Small pictures keep runs fast; one row or column past what Targa can
  // hold, and empty ones of any size, stay possible.
  if ((flags & 0xF8) == 0x08) {
    // Width becomes at least 0x10000 and height 0 or 1: height 0 gives an empty picture of that
    // width, height 1 a single row too wide for Targa.
    texture.width |= 0x10000;
    texture.height %= 2;
  } else if (uint64_t{texture.width} * texture.height > 4096) {
    texture.width %= 64;
    texture.height %= 64;
  }
  const size_t cells = static_cast<size_t>(texture.width) * texture.height;
  // Sometimes no grid at all, as after a failed decode.
  const bool decoded = (flags & 4) == 0;
  for (auto& entry : texture.palette) {
    for (uint8_t& b : entry) b = in.Next();
  }
  if (decoded && texture.DirectColour()) {
    texture.colours.resize(cells);
    for (auto& colour : texture.colours) {
      for (uint8_t& b : colour) b = in.Next();
    }
  } else if (decoded) {
    texture.pixels.resize(cells);
    for (uint8_t& p : texture.pixels) p = in.Next();
  }

  const txdview::ShownImage shown = txdview::MakeShownImage(texture, alphaView, brighten);
  CheckBmp(txdview::EncodeBmp(shown), shown);

  const bool empty = cells == 0;
  // An empty picture must encode whatever its width; otherwise both sizes must fit Targa's 16-bit
  // fields.
  const bool tgaFits = empty || (texture.width <= 0xFFFF && texture.height <= 0xFFFF);
  try {
    const auto tga = txdview::EncodeTga(texture, brighten);
    // An 18-byte header followed by four bytes per cell, in the order MakeBgraPixels gives.
    Require(tgaFits && tga.size() == 18 + cells * 4);
    Require(empty || (tga[12] | (tga[13] << 8)) == static_cast<int>(texture.width));
    Require(std::equal(tga.begin() + 18, tga.end(), txdview::MakeBgraPixels(texture, brighten).begin()));
  } catch (const txdview::EImageWrite&) {
    Require(!tgaFits);
  }
  try {
    CheckPng(txdview::EncodePng(texture, brighten), texture, brighten);
    Require(!empty);
  } catch (const txdview::EImageWrite&) {
    Require(empty || texture.width > 1000000 || texture.height > 1000000);  // libpng's own limit
  }
  try {
    const auto jpeg = txdview::EncodeJpeg(shown);
    // A JPEG must start with the FF D8 marker and end with FF D9.
    Require(!empty && jpeg.size() > 4 && jpeg[0] == 0xFF && jpeg[1] == 0xD8);
    Require(jpeg[jpeg.size() - 2] == 0xFF && jpeg.back() == 0xD9);
  } catch (const txdview::EImageWrite&) {
    Require(empty || texture.width > 65500 || texture.height > 65500);  // JPEG's own limit
  }
}

}  // namespace txdtest
