// Importing a GIMP palette of a million colour lines (about 28 MB, the way
// GIMP, Inkscape and Krita lay them out): throughput, and the peak heap the
// import needs beyond the file and the palette it returns.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <string>

#include "bench/support/heap_use.hpp"
#include "vantel/core/importers/gpl_importer.hpp"

namespace {

// Right-aligned channels; every third line unnamed, every fiftieth a comment.
vantel::platform::Data makeFile(std::uint32_t colors) {
  std::string text = "GIMP Palette\nName: Large\nColumns: 16\n#\n";
  auto channel = [&](std::uint32_t value) {
    const std::string digits = std::to_string(value & 0xFF);
    text.append(3 - digits.size(), ' ');
    text += digits;
  };
  for (std::uint32_t i = 0; i < colors; ++i) {
    if (i % 50 == 0) text += "# group " + std::to_string(i / 50) + "\n";
    channel(i);
    text += ' ';
    channel(i >> 8);
    text += ' ';
    channel(i >> 16);
    if (i % 3 != 0) text += "\tColour " + std::to_string(i);
    text += '\n';
  }
  return vantel::platform::Data(text.begin(), text.end());
}

void BM_ImportGPL(benchmark::State& state) {
  const vantel::platform::Data file = makeFile(1000000);
  std::size_t extra = 0;
  std::size_t paletteBytes = 0;
  for (auto _ : state) {
    vantel::bench::HeapUse use;
    vantel::ImportResult result =
        vantel::bench::measureHeap([&] { return vantel::GPLImporter::importPalette(file, "Large"); }, use);
    paletteBytes = use.kept;  // what the returned palette holds
    extra = use.beyond;
    benchmark::DoNotOptimize(result.palette.colors.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
  state.counters["file_MB"] = static_cast<double>(file.size()) / 1e6;
  state.counters["palette_MB"] = static_cast<double>(paletteBytes) / 1e6;
  state.counters["peak_beyond_palette_MB"] = static_cast<double>(extra) / 1e6;
}
BENCHMARK(BM_ImportGPL)->Unit(benchmark::kMillisecond);

// 32 MB files of one shape each: comments only (the walk alone), colour
// lines ended by CR alone, one line of digits, one colour with a 32 MB name.
// Each must cost about what its size does.
void BM_ImportGPLShapes(benchmark::State& state) {
  constexpr std::size_t size = std::size_t{32} << 20;
  std::string text = "GIMP Palette\n";
  switch (state.range(0)) {
    case 0:
      state.SetLabel("comments");
      while (text.size() < size) text += "# a comment line, as long as a colour line\n";
      break;
    case 1:
      state.SetLabel("CR line ends");
      while (text.size() < size) text += " 12  34  56\tColour\r";
      break;
    case 2:
      state.SetLabel("one run of digits");
      text.append(size, '9');
      break;
    default:
      state.SetLabel("one long name");
      text += "1 2 3 ";
      text.append(size, 'n');
      break;
  }
  const vantel::platform::Data file(text.begin(), text.end());
  for (auto _ : state) {
    vantel::ImportResult result = vantel::GPLImporter::importPalette(file, "Shape");
    benchmark::DoNotOptimize(result.importedCount);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ImportGPLShapes)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
