#include "txdview/core/PngWriter.h"

#include <png.h>

#include <string>

#include "txdview/core/IndexedImage.h"
#include "txdview/core/TxdErrors.h"

namespace txdview {

namespace {

struct PngOutput {
  std::vector<uint8_t> bytes;
  std::string error;
};

void OnWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<PngOutput*>(png_get_io_ptr(png));
  out->bytes.insert(out->bytes.end(), data, data + length);
}

void OnFlush(png_structp) {}

// libpng's error callback must not return; like libjpeg it jumps back to the
// setjmp in EncodePng, and the exception is thrown from there.
void OnError(png_structp png, png_const_charp message) {
  static_cast<PngOutput*>(png_get_error_ptr(png))->error = message;
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

}  // namespace

std::vector<uint8_t> EncodePng(const CurrentTexture& texture, bool brighten) {
  // PNG has no empty images; refuse before sizing a row table by the height alone.
  if (texture.width == 0 || texture.height == 0) throw EImageWrite("PNG error: the image is empty");
  const std::vector<uint8_t> pixels = MakeRgbaPixels(texture, brighten);
  std::vector<png_bytep> rows(texture.height);
  for (uint32_t y = 0; y < texture.height; ++y) {
    rows[y] = const_cast<png_bytep>(pixels.data() + static_cast<size_t>(y) * texture.width * 4);
  }

  PngOutput output;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &output, OnError, OnWarning);
  if (png == nullptr) throw EImageWrite("PNG error: out of memory");
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    throw EImageWrite("PNG error: " + (output.error.empty() ? std::string("out of memory") : output.error));
  }
  png_set_write_fn(png, &output, OnWrite, OnFlush);
  // Bulk exports write thousands of small files: fast compression costs a
  // few percent of size and saves most of the time.
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(png, info, texture.width, texture.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::move(output.bytes);
}

}  // namespace txdview
