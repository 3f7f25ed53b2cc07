#pragma once

#include <cstddef>
#include <cstdint>

namespace txdtest {

// Lists arbitrary bytes as a dictionary and decodes and encodes every listed
// texture both ways; shared by the fuzzer and the regression test.
void ExerciseDictionary(const uint8_t* data, size_t size);

}  // namespace txdtest
