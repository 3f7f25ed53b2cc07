// libFuzzer entry: PC texture records of every format built from any bytes.
#include "tests/txdview/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  txdtest::ExercisePcTexture(data, size);
  return 0;
}
