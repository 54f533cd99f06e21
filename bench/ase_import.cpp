// Importing a 100,000-entry swatch-exchange file: throughput, and the peak
// heap the import needs beyond the file and the palette it returns.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "bench/support/heap_use.hpp"
#include "vantel/core/importers/ase_importer.hpp"

namespace {

void append(vantel::platform::Data& out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

vantel::platform::Data makeFile(std::uint32_t entries) {
  vantel::platform::Data file{'A', 'S', 'E', 'F', 0, 1, 0, 0};
  append(file, entries, 4);
  for (std::uint32_t i = 0; i < entries; ++i) {
    const std::string name = "Colour " + std::to_string(i);
    const std::uint32_t bodyLength = 2 + 2 * (static_cast<std::uint32_t>(name.size()) + 1) + 4 + 12 + 2;
    append(file, 1, 2);
    append(file, bodyLength, 4);
    append(file, static_cast<std::uint32_t>(name.size() + 1), 2);
    for (const char c : name) append(file, static_cast<std::uint8_t>(c), 2);
    append(file, 0, 2);
    for (const char c : std::string("RGB ")) file.push_back(static_cast<std::uint8_t>(c));
    for (int channel = 0; channel < 3; ++channel) {
      const float value = static_cast<float>((i >> (channel * 8)) & 0xFF) / 255.0f;
      std::uint32_t bits;
      std::memcpy(&bits, &value, 4);
      append(file, bits, 4);
    }
    append(file, 2, 2);
  }
  return file;
}

void BM_ImportASE(benchmark::State& state) {
  const vantel::platform::Data file = makeFile(100000);
  std::size_t extra = 0;
  std::size_t paletteBytes = 0;
  for (auto _ : state) {
    vantel::bench::HeapUse use;
    vantel::ImportResult result =
        vantel::bench::measureHeap([&] { return vantel::ASEImporter::importPalette(file, "Large"); }, use);
    paletteBytes = use.kept;  // what the returned palette holds
    extra = use.beyond;
    benchmark::DoNotOptimize(result.palette.colors.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
  state.counters["file_MB"] = static_cast<double>(file.size()) / 1e6;
  state.counters["palette_MB"] = static_cast<double>(paletteBytes) / 1e6;
  state.counters["peak_beyond_palette_MB"] = static_cast<double>(extra) / 1e6;
}
BENCHMARK(BM_ImportASE)->Unit(benchmark::kMillisecond);

}  // namespace
