// Importing the pixel-art palettes and colour books at their largest:
// throughput of JASC and RIFF .pal, Paint.NET .txt, lospec .hex and a colour
// book of 65,535 named colours, the most the binary counts hold; the texts
// also at a million lines. The target is 100 MB/s or more. These lines are
// short (7 to 13 bytes a colour) while every colour made takes about 100
// bytes, so at a million lines the palette's own memory sets the pace.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "vantel/core/importers/acb_importer.hpp"
#include "vantel/core/importers/hex_importer.hpp"
#include "vantel/core/importers/paint_net_importer.hpp"
#include "vantel/core/importers/pal_importer.hpp"

namespace {

using vantel::platform::Data;

Data bytesOf(const std::string& text) { return Data(text.begin(), text.end()); }

std::string hexByte(std::uint32_t value) {
  static constexpr char digits[] = "0123456789abcdef";
  return {digits[(value >> 4) & 15], digits[value & 15]};
}

Data jascFile(std::uint32_t lines) {
  std::string text = "JASC-PAL\r\n0100\r\n" + std::to_string(lines) + "\r\n";
  for (std::uint32_t i = 0; i < lines; ++i)
    text += std::to_string(i & 0xFF) + " " + std::to_string((i >> 8) & 0xFF) + " " + std::to_string(i >> 16) + "\r\n";
  return bytesOf(text);
}

Data riffFile() {
  constexpr std::uint32_t count = 0xFFFF;
  auto le = [](std::string& out, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) out += static_cast<char>(value >> (8 * i));
  };
  std::string text = "RIFF";
  le(text, 4 + 8 + 4 + 4 * count, 4);
  text += "PAL data";
  le(text, 4 + 4 * count, 4);
  le(text, 0x0300, 2);
  le(text, count, 2);
  for (std::uint32_t i = 0; i < count; ++i) le(text, i & 0xFFFFFF, 4);
  return bytesOf(text);
}

Data paintNETFile(std::uint32_t lines) {
  std::string text = ";paint.net Palette File\r\n;Palette Name: Large\r\n";
  for (std::uint32_t i = 0; i < lines; ++i) text += "FF" + hexByte(i) + hexByte(i >> 8) + hexByte(i >> 16) + "\r\n";
  return bytesOf(text);
}

Data hexFile(std::uint32_t lines) {
  std::string text;
  for (std::uint32_t i = 0; i < lines; ++i) text += hexByte(i) + hexByte(i >> 8) + hexByte(i >> 16) + "\n";
  return bytesOf(text);
}

Data acbFile() {
  constexpr std::uint32_t count = 0xFFFF;
  std::string text = "8BCB";
  auto be = [&](std::uint32_t value, int size) {
    for (int i = size - 1; i >= 0; --i) text += static_cast<char>(value >> (8 * i));
  };
  auto utf16 = [&](const std::string& ascii) {
    be(static_cast<std::uint32_t>(ascii.size()), 4);
    for (const char c : ascii) be(static_cast<unsigned char>(c), 2);
  };
  be(1, 2);
  be(3000, 2);
  utf16("$$$/colorbook/Large/title=Large book");
  utf16("L ");
  utf16(" C");
  utf16("A book of every count");
  be(count, 2);
  be(7, 2);
  be(0, 2);
  be(0, 2);  // RGB
  for (std::uint32_t i = 0; i < count; ++i) {
    utf16("Colour " + std::to_string(i));
    text += "CODE00";
    be(i & 0xFFFFFF, 3);
  }
  text += "spflproc";
  return bytesOf(text);
}

template <typename Import>
void run(benchmark::State& state, const Data& file, Import&& import) {
  for (auto _ : state) {
    vantel::ImportResult result = import(file);
    benchmark::DoNotOptimize(result.palette.colors.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
  state.counters["file_MB"] = static_cast<double>(file.size()) / 1e6;
}

void BM_ImportJASCPAL(benchmark::State& state) {
  run(state, jascFile(static_cast<std::uint32_t>(state.range(0))),
      [](const Data& file) { return vantel::PALImporter::importPalette(file, "Large"); });
}
BENCHMARK(BM_ImportJASCPAL)->Arg(65535)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ImportRIFFPAL(benchmark::State& state) {
  run(state, riffFile(), [](const Data& file) { return vantel::PALImporter::importPalette(file, "Large"); });
}
BENCHMARK(BM_ImportRIFFPAL)->Unit(benchmark::kMillisecond);

void BM_ImportPaintNET(benchmark::State& state) {
  run(state, paintNETFile(static_cast<std::uint32_t>(state.range(0))),
      [](const Data& file) { return vantel::PaintNETImporter::importPalette(file, "Large"); });
}
BENCHMARK(BM_ImportPaintNET)->Arg(65535)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ImportHEX(benchmark::State& state) {
  run(state, hexFile(static_cast<std::uint32_t>(state.range(0))),
      [](const Data& file) { return vantel::HEXImporter::importPalette(file, "Large"); });
}
BENCHMARK(BM_ImportHEX)->Arg(65535)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ImportACB(benchmark::State& state) {
  run(state, acbFile(), [](const Data& file) { return vantel::ACBImporter::importPalette(file, "Large"); });
}
BENCHMARK(BM_ImportACB)->Unit(benchmark::kMillisecond);

}  // namespace
