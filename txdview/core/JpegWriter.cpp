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
// Exceptions cannot cross its C frames, so we jump back to EncodeJpeg and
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

void EncodeRows(jpeg_compress_struct& cinfo, const IndexedImage& image, std::vector<uint8_t>& row) {
  while (cinfo.next_scanline < cinfo.image_height) {
    const uint8_t* src = image.Indices.data() + static_cast<size_t>(cinfo.next_scanline) * image.Width;
    for (uint32_t x = 0; x < image.Width; ++x) {
      const Rgb& c = image.Palette[src[x]];
      row[x * 3] = c.R;
      row[x * 3 + 1] = c.G;
      row[x * 3 + 2] = c.B;
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
}

}  // namespace

std::vector<uint8_t> EncodeJpeg(const IndexedImage& image) {
  if (image.Empty()) throw EImageWrite("JPEG error: the image is empty");
  jpeg_compress_struct cinfo{};
  ErrorManager errors{};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Allocated before setjmp: a jump back must not skip a destructor.
  std::vector<uint8_t> row(static_cast<size_t>(image.Width) * 3);

  cinfo.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnError;
  if (setjmp(errors.jump) != 0) {
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    throw EImageWrite(std::string("JPEG error: ") + errors.message);
  }

  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = image.Width;
  cinfo.image_height = image.Height;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 100, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  EncodeRows(cinfo, image, row);
  jpeg_finish_compress(&cinfo);

  std::vector<uint8_t> out(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return out;
}

}  // namespace txdview
