// Importing large LibreOffice colour tables, Scribus swatch files, Krita
// palettes, SwatchBooker books and Procreate swatches: throughput over the
// XML or JSON text (inside the zip, for the three archive formats), and the peak C++ heap an import needs beyond the
// file and the palette it returns. libxml2, minizip and zlib allocate with
// malloc, which this count does not see; bench/container_memory.sh gives the
// whole process's peak.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdlib>
#include <new>
#include <string>
#include <type_traits>

#include "bench/support/heap_use.hpp"
#include "vantel/core/importers/kpl_importer.hpp"
#include "vantel/core/importers/procreate_importer.hpp"
#include "vantel/core/importers/sbz_importer.hpp"
#include "vantel/core/importers/scribus_importer.hpp"
#include "vantel/core/importers/soc_importer.hpp"
#include "tests/unit/zip_writer.hpp"

namespace {

template <typename Number>
std::string text(Number value, int base = 10) {
  char digits[32];
  const auto end = [&] {
    if constexpr (std::is_floating_point_v<Number>)
      return std::to_chars(digits, digits + sizeof digits, value).ptr;
    else
      return std::to_chars(digits, digits + sizeof digits, value, base).ptr;
  }();
  return std::string(digits, end);
}

std::string channel(std::uint32_t i, int shift) { return text(static_cast<double>((i >> shift) & 0xFF) / 255.0); }

std::string socText(std::uint32_t colors) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ooo:color-table xmlns:ooo=\"http://openoffice.org/2004/office\" "
      "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\">\n";
  for (std::uint32_t i = 0; i < colors; ++i) {
    const std::string hex = text(i & 0xFFFFFF, 16);
    out += "  <draw:color draw:name=\"Colour " + text(i) + "\" draw:color=\"#" + std::string(6 - hex.size(), '0') +
           hex + "\"/>\n";
  }
  return out + "</ooo:color-table>\n";
}

std::string byteHex(std::uint32_t value) {
  const std::string digits = text(value & 0xFF, 16);
  return std::string(2 - digits.size(), '0') + digits;
}

// As Scribus writes it, RGB and CMYK colours alternating.
std::string scribusText(std::uint32_t colors) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SCRIBUSCOLORS Name=\"Large\">\n";
  for (std::uint32_t i = 0; i < colors; ++i) {
    out += " <COLOR Spot=\"0\" Register=\"0\" NAME=\"Colour " + text(i) + "\" ";
    out += i % 2 ? "CMYK=\"#" + byteHex(i) + byteHex(i >> 8) + byteHex(i >> 16) + "00\"/>\n"
                 : "RGB=\"#" + byteHex(i >> 16) + byteHex(i >> 8) + byteHex(i) + "\"/>\n";
  }
  return out + "</SCRIBUSCOLORS>\n";
}

// As SwatchBooker writes it: sRGB and Lab materials, the book in reverse.
std::string swatchBookText(std::uint32_t colors) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SwatchBook version=\"0.7\" "
      "xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n  <metadata><dc:title>Large</dc:title></metadata>\n"
      "  <materials>\n";
  for (std::uint32_t i = 0; i < colors; ++i) {
    out += "    <color usage=\"spot\">\n      <metadata>\n        <dc:identifier>M" + text(i) +
           "</dc:identifier>\n      </metadata>\n";
    out += i % 2
               ? "      <values model=\"Lab\">" + text((i % 100) * 1.0) + " " + text((i % 50) * 1.0) + " -20</values>\n"
               : "      <values model=\"sRGB\">" + channel(i, 16) + " " + channel(i, 8) + " " + channel(i, 0) +
                     "</values>\n";
    out += "    </color>\n";
  }
  out += "  </materials>\n  <book>\n";
  for (std::uint32_t i = colors; i-- > 0;) out += "    <swatch material=\"M" + text(i) + "\"/>\n";
  return out + "  </book>\n</SwatchBook>\n";
}

// As Krita writes it: entries stored column by column, so the reader sorts.
std::string colorSetText(std::uint32_t colors) {
  const std::uint32_t columns = 16;
  std::string out = "<ColorSet name=\"Large\" version=\"1.0\" columns=\"16\" comment=\"\" readonly=\"false\">\n";
  for (std::uint32_t column = 0; column < columns; ++column)
    for (std::uint32_t row = 0; row < colors / columns; ++row) {
      const std::uint32_t i = row * columns + column;
      out += " <ColorSetEntry spot=\"false\" bitdepth=\"U8\" id=\"" + text(i) + "\" name=\"Colour " + text(i) +
             "\">\n  <RGB space=\"sRGB-elle-V2-srgbtrc.icc\" b=\"" + channel(i, 0) + "\" g=\"" + channel(i, 8) +
             "\" r=\"" + channel(i, 16) + "\"/>\n  <Position column=\"" + text(column) + "\" row=\"" + text(row) +
             "\"/>\n </ColorSetEntry>\n";
    }
  return out + "</ColorSet>\n";
}

std::string swatchesText(std::uint32_t swatches) {
  std::string out = "{\"name\":\"Large\",\"swatches\":[";
  for (std::uint32_t i = 0; i < swatches; ++i)
    out += std::string(i == 0 ? "" : ",") + "{\"hue\":" + text((i % 360) / 360.0) +
           ",\"saturation\":" + text((i % 100) / 100.0) + ",\"brightness\":" + text((i % 97) / 97.0) +
           ",\"alpha\":1,\"colorSpace\":0}";
  return out + "]}";
}

template <typename Import>
void run(benchmark::State& state, const vantel::platform::Data& file, std::size_t innerBytes, Import import) {
  vantel::bench::HeapUse use;
  std::int64_t count = 0;
  for (auto _ : state) {
    vantel::ImportResult result = vantel::bench::measureHeap([&] { return import(file); }, use);
    count = result.importedCount;
    benchmark::DoNotOptimize(result.palette.colors.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * innerBytes));
  state.counters["colors"] = static_cast<double>(count);
  state.counters["file_MB"] = static_cast<double>(file.size()) / 1e6;
  state.counters["text_MB"] = static_cast<double>(innerBytes) / 1e6;
  state.counters["peak_new_beyond_palette_MB"] = static_cast<double>(use.beyond) / 1e6;
}

void BM_ImportSOC(benchmark::State& state) {
  const std::string text = socText(100000);
  const vantel::platform::Data file(text.begin(), text.end());
  run(state, file, text.size(),
      [](const vantel::platform::Data& data) { return vantel::SOCImporter::importPalette(data, "Large"); });
}
BENCHMARK(BM_ImportSOC)->Unit(benchmark::kMillisecond);

void BM_ImportScribus(benchmark::State& state) {
  const std::string text = scribusText(100000);
  const vantel::platform::Data file(text.begin(), text.end());
  run(state, file, text.size(),
      [](const vantel::platform::Data& data) { return vantel::ScribusImporter::importPalette(data, "Large"); });
}
BENCHMARK(BM_ImportScribus)->Unit(benchmark::kMillisecond);

void BM_ImportSBZ(benchmark::State& state) {
  const std::string text = swatchBookText(50000);
  const vantel::platform::Data file =
      vantel::test::zipArchive({{"swatchbook.xml", vantel::platform::Data(text.begin(), text.end())}});
  run(state, file, text.size(),
      [](const vantel::platform::Data& data) { return vantel::SBZImporter::importPalette(data, "Large"); });
}
BENCHMARK(BM_ImportSBZ)->Unit(benchmark::kMillisecond);

void BM_ImportKPL(benchmark::State& state) {
  const std::string text = colorSetText(100000);
  const vantel::platform::Data file = vantel::test::zipArchive(
      {{"mimetype", {'k', 'r', 'i', 't', 'a'}, 0}, {"colorset.xml", vantel::platform::Data(text.begin(), text.end())}});
  run(state, file, text.size(),
      [](const vantel::platform::Data& data) { return vantel::KPLImporter::importPalette(data, "Large"); });
}
BENCHMARK(BM_ImportKPL)->Unit(benchmark::kMillisecond);

void BM_ImportProcreate(benchmark::State& state) {
  const std::string text = swatchesText(30000);
  const vantel::platform::Data file =
      vantel::test::zipArchive({{"Swatches.json", vantel::platform::Data(text.begin(), text.end())}});
  run(state, file, text.size(),
      [](const vantel::platform::Data& data) { return vantel::ProcreateImporter::importPalette(data, "Large"); });
}
BENCHMARK(BM_ImportProcreate)->Unit(benchmark::kMillisecond);

}  // namespace
