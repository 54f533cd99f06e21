// Importing one colour table: a thumbnail's whole reading cost for the format.
#include <benchmark/benchmark.h>

#include "vantel/core/importers/act_importer.hpp"

namespace {

void BM_ImportACT(benchmark::State& state) {
  vantel::platform::Data file;
  for (int i = 0; i < 256; ++i) file.insert(file.end(), {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7)});
  file.insert(file.end(), {0x01, 0x00, 0x00, 0x05});
  for (auto _ : state) {
    vantel::ImportResult result = vantel::ACTImporter::importPalette(file, "Table");
    benchmark::DoNotOptimize(result.palette.colors.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ImportACT)->Unit(benchmark::kMicrosecond);

}  // namespace
