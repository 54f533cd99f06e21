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

// Texts built to be expensive: the cost of a picture must follow its size,
// never the length of what the file holds.
vantel::Palette hostile(int shape) {
  std::vector<vantel::PaletteColor> colors;
  switch (shape) {
    case 0:  // twelve names of 10,000 letters, one word each (a 121 KB document)
      for (int i = 0; i < 12; ++i) colors.emplace_back(std::string(10000, static_cast<char>('a' + i)), "#3498DB");
      return vantel::Palette("Long names", std::move(colors));
    case 1:  // one name of 100,000 letters
      colors.emplace_back(std::string(100000, 'm'), "#3498DB");
      return vantel::Palette("One long name", std::move(colors));
    case 2:  // a 15 MB title
      return vantel::Palette(std::string(15 << 20, 'T'), {});
    default: {  // twelve names of short words, 100,000 bytes each
      std::string words;
      while (words.size() < 100000) words += "ab cde f ghij ";
      for (int i = 0; i < 12; ++i) colors.emplace_back(words, "#3498DB");
      return vantel::Palette("Many words", std::move(colors));
    }
  }
}

void BM_RenderHostileText(benchmark::State& state) {
  const vantel::Palette palette = hostile(static_cast<int>(state.range(0)));
  const vantel::platform::Size size{static_cast<double>(state.range(1)), static_cast<double>(state.range(2))};
  for (auto _ : state) benchmark::DoNotOptimize(vantel::PalettePreviewRenderer::render(palette, size));
}
BENCHMARK(BM_RenderHostileText)
    ->ArgNames({"shape", "width", "height"})
    ->ArgsProduct({{0, 1, 2, 3}, {256}, {256}})
    ->ArgsProduct({{0, 1, 2, 3}, {640}, {480}})
    ->ArgsProduct({{0, 1, 2, 3}, {1024}, {1024}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
