// Colour models and CSS text formats, per colour.
#include <benchmark/benchmark.h>

#include "vantel/core/color/color_components.hpp"
#include "vantel/core/color/color_models.hpp"
#include "vantel/core/color/text_formats.hpp"

namespace {

using namespace vantel;

const PaletteColor colour(std::nullopt, "#FF8000", 0.5);

void BM_HSL(benchmark::State& state) {
  const auto rgba = *ColorEngine::rgba(colour);
  for (auto _ : state) benchmark::DoNotOptimize(ColorEngine::hsl(rgba));
}
BENCHMARK(BM_HSL);

void BM_OKLCH(benchmark::State& state) {
  const auto rgba = *ColorEngine::rgba(colour);
  for (auto _ : state) benchmark::DoNotOptimize(ColorEngine::oklch(rgba));
}
BENCHMARK(BM_OKLCH);

template <std::string (*Format)(const PaletteColor&)>
void BM_Format(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Format(colour));
}
BENCHMARK_TEMPLATE(BM_Format, ColorEngine::formatRGB)->Name("BM_FormatRGB");
BENCHMARK_TEMPLATE(BM_Format, ColorEngine::formatRGBA)->Name("BM_FormatRGBA");
BENCHMARK_TEMPLATE(BM_Format, ColorEngine::formatHSL)->Name("BM_FormatHSL");
BENCHMARK_TEMPLATE(BM_Format, ColorEngine::formatOKLCH)->Name("BM_FormatOKLCH");

void BM_FormatHex(benchmark::State& state) {
  const bool alpha = state.range(0) != 0;
  for (auto _ : state) benchmark::DoNotOptimize(ColorEngine::formatHex(colour, alpha));
}
BENCHMARK(BM_FormatHex)->Arg(0)->Arg(1);

void BM_FormatCSSVariable(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ColorEngine::formatCSSVariable(colour));
}
BENCHMARK(BM_FormatCSSVariable);

}  // namespace
