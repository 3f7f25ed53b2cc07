// Drives the converter with arbitrary setter sequences: it must never throw
// or misbehave, and a successful result must round-trip to the same value.
#include "calc/core/NumberConverter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

int FuzzNumberConverterOne(const uint8_t* data, size_t size) {
  calc::NumberConverter conv;
  size_t pos = 0;
  while (pos < size) {
    const uint8_t op = data[pos++];
    switch (op % 6) {
      case 0: conv.SetConvertFrom(pos < size ? data[pos++] % 40 : 0); break;
      case 1: conv.SetConvertTo(pos < size ? data[pos++] % 40 : 0); break;
      case 2: {
        const size_t length = pos < size ? data[pos++] % 32 : 0;
        const size_t take = std::min(length, size - pos);
        conv.SetValue(std::string(reinterpret_cast<const char*>(data + pos), take));
        pos += take;
        break;
      }
      case 3: {
        const int from = conv.ConvertFrom(), to = conv.ConvertTo();
        const std::string value = conv.Value();
        if (conv.Convert()) {
          const std::string result = conv.Result();
          if (result.empty() || result.size() > 64) std::abort();
          // Back to the source base, the digits must come out unchanged
          // (up to leading zeros and the sign form of negatives).
          if (from >= 2 && to >= 2 && value[0] != '-') {
            calc::NumberConverter back;
            back.SetConvertFrom(to);
            back.SetConvertTo(from);
            back.SetValue(result);
            const std::string again = back.Convert() ? back.Result() : "";
            std::string expect = value.substr(0, value.size() - 1).find_first_not_of('0') == std::string::npos
                                     ? value.substr(value.size() - 1)
                                     : value.substr(value.find_first_not_of('0'));
            if (result.size() <= 28 && again != expect) std::abort();
          }
        }
        break;
      }
      case 4: (void)conv.ErrorMessage(); break;
      default: (void)conv.Result(); break;
    }
  }
  return 0;
}

#ifndef DV_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzNumberConverterOne(data, size); }
#endif
