// libFuzzer entry: any small picture through every image writer.
#include "tests/txdview/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  txdtest::ExerciseImageWriters(data, size);
  return 0;
}
