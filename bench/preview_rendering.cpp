// Rendering a 12-colour palette and encoding the picture as PNG.
#include <benchmark/benchmark.h>

#include "vantel/core/render/palette_preview_renderer.hpp"

namespace {

vantel::Palette twelveColours() {
  static const char* hexes[] = {"#FF5733", "#FFC300", "#900C3F", "#DAF7A6", "#581845", "#C70039",
                                "#1ABC9C", "#2ECC71", "#3498DB", "#9B59B6", "#34495E", "#F1C40F"};
  std::vector<vantel::PaletteColor> colors;
  for (int i = 0; i < 12; ++i) colors.emplace_back("Colour " + std::to_string(i + 1), hexes[i], i % 3 == 0 ? 0.8 : 1.0);
  return vantel::Palette("Benchmark Palette", std::move(colors));
}

void BM_Render(benchmark::State& state) {
  const vantel::Palette palette = twelveColours();
  const vantel::platform::Size size{static_cast<double>(state.range(0)), static_cast<double>(state.range(1))};
  for (auto _ : state) benchmark::DoNotOptimize(vantel::PalettePreviewRenderer::render(palette, size));
}
BENCHMARK(BM_Render)->Args({640, 480})->Args({256, 256})->Unit(benchmark::kMicrosecond);

void BM_RenderAndEncodePNG(benchmark::State& state) {
  const vantel::Palette palette = twelveColours();
  const vantel::platform::Size size{static_cast<double>(state.range(0)), static_cast<double>(state.range(1))};
  for (auto _ : state) benchmark::DoNotOptimize(vantel::PalettePreviewRenderer::render(palette, size).pngData());
}
BENCHMARK(BM_RenderAndEncodePNG)->Args({640, 480})->Args({256, 256})->Unit(benchmark::kMicrosecond);

}  // namespace
