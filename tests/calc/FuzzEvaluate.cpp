// Feeds arbitrary text to the evaluator through a calculator with variables:
// only ECalculate and the arithmetic errors may come out, never a crash,
// a sanitizer report or a hang.
#include "calc/core/Calculator.h"

#include <cstddef>
#include <cstdint>
#include <string>

int FuzzEvaluateOne(const uint8_t* data, size_t size) {
  static calc::Calculator calculator;
  calculator.SetExpression(std::string(reinterpret_cast<const char*>(data), size));
  try {
    (void)calculator.Result();
  } catch (const calc::ECalculate&) {
  } catch (const calc::EMathError&) {
  }
  if (calculator.VariableCount() > 1000) calculator.ClearVariables();
  return 0;
}

#ifndef DV_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzEvaluateOne(data, size); }
#endif
