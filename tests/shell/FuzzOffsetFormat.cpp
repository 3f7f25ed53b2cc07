// The offset format comes from the stored settings, which anyone may edit:
// parsing any text with any layout must end in a format or in EMPDatavisor,
// and the parsed format must print every offset without fault.
#include "engine/core/EngineErrors.h"
#include "engine/core/OffsetFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

int FuzzOffsetFormatOne(const uint8_t* data, size_t size) {
  // First the layout (three signed bytes) and an offset (eight bytes), then the text.
  if (size < 11) return 0;
  const int bytesPerRow = static_cast<int8_t>(data[0]);
  const int bytesPerColumn = static_cast<int8_t>(data[1]);
  const int rulerUnit = static_cast<int8_t>(data[2]);
  int64_t offset = 0;
  std::memcpy(&offset, data + 3, sizeof offset);
  const std::string text(reinterpret_cast<const char*>(data + 11), size - 11);
  try {
    engine::OffsetFormat format = engine::OffsetFormat::Parse(text, bytesPerRow, bytesPerColumn, rulerUnit);
    if (!format.empty && (format.unit < 1 || format.radix < 2 || format.radix > 16)) std::abort();
    format.FitDigits(offset);
    for (const int64_t position : {int64_t{0}, offset, INT64_MAX, INT64_MIN}) {
      const std::string shown = format.Format(position, (data[0] & 1) != 0);
      if (shown.size() > format.prefix.size() + format.suffix.size() + 64) std::abort();
    }
    format.UpdateUnit(bytesPerColumn, rulerUnit, bytesPerRow);
    (void)format.Format(offset, false);
  } catch (const engine::EMPDatavisor&) {
  }
  return 0;
}

#ifndef DV_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzOffsetFormatOne(data, size); }
#endif
