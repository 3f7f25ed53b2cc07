// libFuzzer entry: any bytes as a texture dictionary.
#include "tests/txdview/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  txdtest::ExerciseDictionary(data, size);
  return 0;
}
