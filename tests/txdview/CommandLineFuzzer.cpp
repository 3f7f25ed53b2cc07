// libFuzzer entry: any bytes as Texpeek's arguments, split at NUL bytes.
#include "tests/txdview/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  txdtest::ExerciseCommandLine(data, size);
  return 0;
}
