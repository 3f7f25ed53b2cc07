// libFuzzer entry: any texture name and mask as export file names.
#include "tests/txdview/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  txdtest::ExerciseFileNames(data, size);
  return 0;
}
