// Decoding and encoding of a 10,000-colour document, a 16 MiB one as a
// picture reads it, and the hex normal form.
#include <benchmark/benchmark.h>

#include <string>

#include "vantel/core/color/hex_form.hpp"
#include "vantel/core/documents/palette_file_service.hpp"
#include "vantel/core/documents/palette_import.hpp"
#include "vantel/platform/foundation/uuid.hpp"

namespace {

vantel::Palette largePalette() {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::vector<vantel::PaletteColor> colors;
  colors.reserve(10000);
  for (int i = 0; i < 10000; ++i) {
    std::string hex = "#";
    for (int shift = 20; shift >= 0; shift -= 4) hex += digits[((i * 2654435761u) >> shift) & 0xF];
    const auto space = vantel::PaletteColorSpace::allCases[static_cast<std::size_t>(i % 3)];
    std::optional<std::string> name;
    if (i % 4 != 0) name = "Colour " + std::to_string(i);
    colors.emplace_back(std::move(name), hex, (i % 100) / 99.0, space);
  }
  return vantel::Palette("Large", std::move(colors));
}

void BM_DecodeDocument(benchmark::State& state) {
  const vantel::platform::Data text = vantel::PaletteFileService::encode(largePalette());
  for (auto _ : state) benchmark::DoNotOptimize(vantel::PaletteFileService::decode(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DecodeDocument)->Unit(benchmark::kMillisecond);

void BM_EncodeDocument(benchmark::State& state) {
  const vantel::Palette palette = largePalette();
  std::size_t size = 0;
  for (auto _ : state) {
    const vantel::platform::Data text = vantel::PaletteFileService::encode(palette);
    size = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_EncodeDocument)->Unit(benchmark::kMillisecond);

void BM_NormalizeHex(benchmark::State& state, const char* text) {
  for (auto _ : state) benchmark::DoNotOptimize(vantel::ColorEngine::normalizeHex(text));
}
BENCHMARK_CAPTURE(BM_NormalizeHex, ascii_six, "#ff8000");
BENCHMARK_CAPTURE(BM_NormalizeHex, ascii_padded_three, "  #abc\n");
BENCHMARK_CAPTURE(BM_NormalizeHex, ascii_invalid, "not a colour");
BENCHMARK_CAPTURE(BM_NormalizeHex, fullwidth_digits, "#\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16");
BENCHMARK_CAPTURE(BM_NormalizeHex, unicode_blanks, "\u00A0#0a0B0c\u2029");

// A 16 MiB document of minimal colours, as a picture imports it (twelve
// kept, all checked), and the same ending in a whole number beyond 64 bits,
// which makes the reader parse a widened copy. Their peak resident memory
// (what the thumbnailer's bound is about: simdjson reserves far more than it
// touches) is measured on the whole process.
void BM_DecodeDocumentForPicture(benchmark::State& state) {
  const bool wide = state.range(0) != 0;
  state.SetLabel(wide ? "a wide number at the end" : "plain");
  std::string text = R"({"name": "Many", "version": 1, "colors": [)";
  const std::string colour = R"({"colorSpace": "", "hex": "", "opacity": 0}, )";
  while (text.size() < (std::size_t{16} << 20) - colour.size() - 100) text += colour;
  text += std::string(R"({"colorSpace": "", "hex": "", "opacity": )") + (wide ? "100000000000000000000" : "1") + "}]}";
  const vantel::platform::Data bytes(text.begin(), text.end());
  for (auto _ : state) {
    const auto result =
        vantel::PaletteFileService::importData(bytes, "color-palette", "", vantel::ImportOptions{.maximumColors = 12});
    benchmark::DoNotOptimize(result.importedCount);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeDocumentForPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Texts as long as a document within the thumbnailer's 16 MiB may hold:
// many characters, or a few long ones.
void BM_NormalizeLongHex(benchmark::State& state, const char* unit, const char* first) {
  std::string text = first;
  while (text.size() < (std::size_t{16} << 20)) text += unit;
  for (auto _ : state) benchmark::DoNotOptimize(vantel::ColorEngine::normalizeHex(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(BM_NormalizeLongHex, many_characters, "\u00E9", "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NormalizeLongHex, one_character, "\u0301", "1")->Unit(benchmark::kMillisecond);

void BM_RandomUUID(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(vantel::platform::UUID::random());
}
BENCHMARK(BM_RandomUUID);

}  // namespace
