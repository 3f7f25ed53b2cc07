// Evaluation cost of typical calculator lines (the panel runs one per Enter,
// so this only guards against pathological slowness).
#include "calc/core/Calculator.h"
#include "calc/core/NumberConverter.h"

#include <benchmark/benchmark.h>

namespace {

void BM_EvaluateLine(benchmark::State& state) {
  calc::Calculator calculator;
  calculator.SetExpression("x = 12.5; y = sin(90`30) * x ** 2 + ($FF << 4 | 0b1010) % 7; y / 3 - log(1000)");
  for (auto _ : state) benchmark::DoNotOptimize(calculator.Result());
}

void BM_NumberConverterBinary(benchmark::State& state) {
  calc::NumberConverter conv;
  for (auto _ : state) {
    conv.SetConvertFrom(10);
    conv.SetConvertTo(2);
    conv.SetValue("-9223372036854775807");
    benchmark::DoNotOptimize(conv.Convert());
    benchmark::DoNotOptimize(conv.Result());
  }
}

BENCHMARK(BM_EvaluateLine);
BENCHMARK(BM_NumberConverterBinary);

}  // namespace

BENCHMARK_MAIN();
