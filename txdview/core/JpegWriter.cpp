#include "txdview/core/JpegWriter.h"

// jpeglib.h needs size_t and FILE declared first.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "txdview/core/TxdErrors.h"

namespace txdview {

namespace {

// libjpeg reports fatal errors through error_exit, which must not return.
// Exceptions cannot cross its C frames, so we jump back to Compress and
// throw from there.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr cinfo) {
  auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, manager->message);
  std::longjmp(manager->jump, 1);
}

// Feeds libjpeg one RGB row at a time; fillRow(y, row) writes Width x 3
// bytes. The callers' lambdas hold only references: nothing the jump back
// from an error could skip destroying.
template <typename FillRow>
void EncodeRows(jpeg_compress_struct& cinfo, std::vector<uint8_t>& row, FillRow fillRow) {
  while (cinfo.next_scanline < cinfo.image_height) {
    fillRow(cinfo.next_scanline, row.data());
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
}

template <typename FillRow>
std::vector<uint8_t> Compress(uint32_t width, uint32_t height, FillRow fillRow) {
  if (width == 0 || height == 0) throw EImageWrite("JPEG error: the image is empty");
  jpeg_compress_struct cinfo{};
  ErrorManager errors{};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Allocated before setjmp: a jump back must not skip a destructor.
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);

  cinfo.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnError;
  if (setjmp(errors.jump) != 0) {
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    throw EImageWrite(std::string("JPEG error: ") + errors.message);
  }

  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 100, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  EncodeRows(cinfo, row, fillRow);
  jpeg_finish_compress(&cinfo);

  std::vector<uint8_t> out(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return out;
}

}  // namespace

std::vector<uint8_t> EncodeJpeg(const IndexedImage& image) {
  return Compress(image.width, image.height, [&image](uint32_t y, uint8_t* row) {
    const uint8_t* src = image.indices.data() + static_cast<size_t>(y) * image.width;
    for (uint32_t x = 0; x < image.width; ++x) {
      const Rgb& c = image.palette[src[x]];
      row[x * 3] = c.r;
      row[x * 3 + 1] = c.g;
      row[x * 3 + 2] = c.b;
    }
  });
}

std::vector<uint8_t> EncodeJpeg(const RgbImage& image) {
  return Compress(image.width, image.height, [&image](uint32_t y, uint8_t* row) {
    const size_t rowBytes = static_cast<size_t>(image.width) * 3;
    std::memcpy(row, image.pixels.data() + y * rowBytes, rowBytes);
  });
}

std::vector<uint8_t> EncodeJpeg(const ShownImage& image) {
  return std::visit([](const auto& picture) { return EncodeJpeg(picture); }, image);
}

}  // namespace txdview
