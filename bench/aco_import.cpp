// Importing the largest Photoshop swatch file the format allows (65,535
// swatches, both sections, a name each): throughput with RGB swatches, and
// with Lab swatches, which each go through the colour-management transform.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "vantel/core/importers/aco_importer.hpp"

namespace {

constexpr std::uint16_t swatches = 65535;

void append(vantel::platform::Data& out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void appendValues(vantel::platform::Data& out, std::uint16_t space, std::uint32_t i) {
  append(out, space, 2);
  if (space == 7) {  // Lab: L, then a and b as signed hundredths
    append(out, i % 10001, 2);
    append(out, static_cast<std::uint16_t>(static_cast<int>(i % 200) * 100 - 10000), 2);
    append(out, static_cast<std::uint16_t>(static_cast<int>(i / 200 % 200) * 100 - 10000), 2);
  } else {
    for (int channel = 0; channel < 3; ++channel) append(out, ((i >> (channel * 5)) & 0x1F) * 2114, 2);
  }
  append(out, 0, 2);
}

vantel::platform::Data makeFile(std::uint16_t space) {
  vantel::platform::Data file;
  append(file, 1, 2);
  append(file, swatches, 2);
  for (std::uint32_t i = 0; i < swatches; ++i) appendValues(file, space, i);
  append(file, 2, 2);
  append(file, swatches, 2);
  for (std::uint32_t i = 0; i < swatches; ++i) {
    appendValues(file, space, i);
    const std::string name = "Swatch colour " + std::to_string(i);
    append(file, static_cast<std::uint32_t>(name.size() + 1), 4);
    for (const char c : name) append(file, static_cast<std::uint8_t>(c), 2);
    append(file, 0, 2);
  }
  return file;
}

void importFile(benchmark::State& state, std::uint16_t space) {
  const vantel::platform::Data file = makeFile(space);
  for (auto _ : state) {
    vantel::ImportResult result = vantel::ACOImporter::importPalette(file, "Large");
    benchmark::DoNotOptimize(result.palette.colors.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
  state.counters["file_MB"] = static_cast<double>(file.size()) / 1e6;
}

void BM_ImportACO_RGB(benchmark::State& state) { importFile(state, 0); }
void BM_ImportACO_Lab(benchmark::State& state) { importFile(state, 7); }
BENCHMARK(BM_ImportACO_RGB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportACO_Lab)->Unit(benchmark::kMillisecond);

}  // namespace
