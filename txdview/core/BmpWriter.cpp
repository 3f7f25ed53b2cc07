/*
 * Serialises an indexed or true-colour image into the bytes of an uncompressed Windows bitmap.
 * Headers sizes a zero-filled buffer for both headers, any colour table and the padded pixel rows,
 * and fills in the header fields. Each EncodeBmp overload then writes its colour table or pixels
 * into that buffer, reversing the row order so the top image row is stored last. The ShownImage
 * overload only passes on to whichever of the two image types the variant holds.
 */
#include "txdview/core/BmpWriter.h"

#include <cstring>

namespace txdview {

namespace {

// Little-endian, the byte order of every bitmap header field.
void Put16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

constexpr size_t kFileHeader = 14;
constexpr size_t kInfoHeader = 40;
constexpr size_t kColourTable = 256 * 4;

// Both headers; rows are stored bottom-up (positive height), uncompressed.
std::vector<uint8_t> Headers(uint32_t width, uint32_t height, uint16_t bitsPerPixel, size_t dataOffset,
                             size_t pixelBytes, uint32_t coloursUsed) {
  // Zero-filling leaves the reserved words, resolution and important-colour count at 0, and keeps
  // row padding zero.
  std::vector<uint8_t> out(dataOffset + pixelBytes, 0);
  out[0] = 'B';
  out[1] = 'M';
  Put32(out, 2, static_cast<uint32_t>(out.size()));
  Put32(out, 10, static_cast<uint32_t>(dataOffset));
  Put32(out, 14, kInfoHeader);
  Put32(out, 18, width);
  Put32(out, 22, height);
  Put16(out, 26, 1);  // planes
  Put16(out, 28, bitsPerPixel);
  Put32(out, 30, 0);  // BI_RGB
  Put32(out, 34, static_cast<uint32_t>(pixelBytes));
  Put32(out, 46, coloursUsed);
  return out;
}

// Rows are padded up to a multiple of 4 bytes: a 5-pixel 24-bit row needs 15 bytes and takes 16.
size_t Stride(uint32_t width, size_t bytesPerPixel) { return (width * bytesPerPixel + 3) & ~size_t{3}; }

}  // namespace

std::vector<uint8_t> EncodeBmp(const IndexedImage& image) {
  const size_t stride = Stride(image.width, 1);
  const size_t pixelBytes = stride * image.height;
  // 14 + 40 + 1024 = 1078, so the pixels follow the 256 four-byte palette entries.
  const size_t dataOffset = kFileHeader + kInfoHeader + kColourTable;
  std::vector<uint8_t> out = Headers(image.width, image.height, 8, dataOffset, pixelBytes, 256);

  for (size_t i = 0; i < 256; ++i) {
    // Each entry is blue, green, red and a fourth byte left at 0.
    uint8_t* q = &out[kFileHeader + kInfoHeader + i * 4];
    q[0] = image.palette[i].b;
    q[1] = image.palette[i].g;
    q[2] = image.palette[i].r;
  }
  if (pixelBytes == 0) return out;  // no rows to copy, however tall the header says it is
  for (uint32_t y = 0; y < image.height; ++y) {
    const uint8_t* src = image.indices.data() + static_cast<size_t>(y) * image.width;
    // Source row 0 lands in the last stored row, because a positive-height bitmap is stored
    // bottom-up.
    uint8_t* dst = &out[dataOffset + (image.height - 1 - y) * stride];
    std::memcpy(dst, src, image.width);
  }
  return out;
}

std::vector<uint8_t> EncodeBmp(const RgbImage& image) {
  const size_t stride = Stride(image.width, 3);
  const size_t pixelBytes = stride * image.height;
  const size_t dataOffset = kFileHeader + kInfoHeader;
  std::vector<uint8_t> out = Headers(image.width, image.height, 24, dataOffset, pixelBytes, 0);
  if (pixelBytes == 0) return out;
  for (uint32_t y = 0; y < image.height; ++y) {
    const uint8_t* src = image.pixels.data() + static_cast<size_t>(y) * image.width * 3;
    uint8_t* dst = &out[dataOffset + (image.height - 1 - y) * stride];
    for (uint32_t x = 0; x < image.width; ++x) {  // stored blue, green, red
      dst[x * 3] = src[x * 3 + 2];
      dst[x * 3 + 1] = src[x * 3 + 1];
      dst[x * 3 + 2] = src[x * 3];
    }
  }
  return out;
}

std::vector<uint8_t> EncodeBmp(const ShownImage& image) {
  return std::visit([](const auto& picture) { return EncodeBmp(picture); }, image);
}

}  // namespace txdview
