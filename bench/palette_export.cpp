// Every output format of a palette of 4096 colours, half of them named in
// other scripts (so transliteration is on the path), per palette.
#include <benchmark/benchmark.h>

#include "vantel/core/documents/palette_export.hpp"

namespace {

using namespace vantel;

Palette largePalette() {
  Palette palette("Benchmark");
  const char* names[] = {"Sunset Orange", "红梅色 (Light Red)", "Deep Sea Blue", "桜色 さくらいろ"};
  const PaletteColorSpace spaces[] = {PaletteColorSpace::srgb, PaletteColorSpace::displayP3,
                                      PaletteColorSpace::genericRGB};
  for (int i = 0; i < 4096; ++i)
    palette.colors.emplace_back(std::optional<std::string>(names[i % 4]), "#3366CC", (i % 2) ? 0.5 : 1.0,
                                spaces[i % 3]);
  return palette;
}

void BM_Export(benchmark::State& state, OutputFormat format) {
  const Palette palette = largePalette();
  for (auto _ : state) benchmark::DoNotOptimize(PaletteFileService::exportData(palette, format));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(palette.colors.size()));
}
BENCHMARK_CAPTURE(BM_Export, json, ExportFormat::json)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, css, ExportFormat::css)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, scss, ExportFormat::scss)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, tailwind, ExportFormat::tailwind)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, swift, ExportFormat::swift)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, androidXML, ExportFormat::androidXML)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, gpl, PaletteFileFormat::gpl)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, ase, PaletteFileFormat::ase)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, aco, PaletteFileFormat::aco)->Unit(benchmark::kMillisecond);

}  // namespace
