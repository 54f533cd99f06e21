// Importing large style sheets of colour custom properties and SCSS
// variables, in the forms front-end code writes them (hex, rgb(), hsl(),
// oklch(), declarations that are no colour between them), and sheets of
// hex colours alone, as design-token tools generate them: throughput.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "vantel/core/importers/css_importer.hpp"

namespace {

vantel::platform::Data makeSheet(std::uint32_t declarations) {
  std::string text = "/* Large */\n:root {\n";
  for (std::uint32_t i = 0; i < declarations; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 5) {
      case 0:
        text += "  --colour-" + n + ": #" + std::string(6 - std::to_string(i % 100000).size(), '0') +
                std::to_string(i % 100000) + "; /* Colour " + n + " */\n";
        break;
      case 1: text += "  --colour-" + n + ": rgb(" + std::to_string(i % 256) + " 128 0 / 50%);\n"; break;
      case 2: text += "  --colour-" + n + ": hsl(" + std::to_string(i % 360) + "deg 80% 40%);\n"; break;
      case 3: text += "  --colour-" + n + ": oklch(0.7 0.1 " + std::to_string(i % 360) + ");\n"; break;
      default: text += "  --space-" + n + ": " + std::to_string(i % 64) + "px;\n"; break;
    }
  }
  text += "}\n";
  return vantel::platform::Data(text.begin(), text.end());
}

void BM_ImportCSS(benchmark::State& state) {
  const vantel::platform::Data file = makeSheet(500000);
  std::int64_t count = 0;
  for (auto _ : state) {
    vantel::ImportResult result = vantel::CSSImporter::importPalette(file, "Large", vantel::CSSImporter::Dialect::css);
    count = result.importedCount;
    benchmark::DoNotOptimize(result.palette.colors.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
  state.counters["colors"] = static_cast<double>(count);
  state.counters["file_MB"] = static_cast<double>(file.size()) / 1e6;
}
BENCHMARK(BM_ImportCSS)->Unit(benchmark::kMillisecond);

// Just under 16 MiB of "--colour-N: #rrggbb;" (or "$colour-N: ..." in
// SCSS), one a line.
vantel::platform::Data makeHexSheet(vantel::CSSImporter::Dialect dialect) {
  const bool scss = dialect == vantel::CSSImporter::Dialect::scss;
  std::string text = scss ? "" : ":root {\n";
  char line[64];
  for (std::uint32_t i = 0;; ++i) {
    const int size = std::snprintf(line, sizeof line, "%s%u: #%02x%02x%02x;\n", scss ? "$colour-" : "  --colour-", i,
                                   i % 256, i * 7 % 256, i * 13 % 256);
    if (text.size() + static_cast<std::size_t>(size) >= std::size_t{16} << 20) break;
    text.append(line, static_cast<std::size_t>(size));
  }
  return vantel::platform::Data(text.begin(), text.end());
}

void BM_ImportHexSheet(benchmark::State& state) {
  const auto dialect = static_cast<vantel::CSSImporter::Dialect>(state.range(0));
  const vantel::platform::Data file = makeHexSheet(dialect);
  for (auto _ : state) {
    vantel::ImportResult result = vantel::CSSImporter::importPalette(file, "Large", dialect);
    benchmark::DoNotOptimize(result.palette.colors.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ImportHexSheet)
    ->Arg(static_cast<int>(vantel::CSSImporter::Dialect::css))
    ->Arg(static_cast<int>(vantel::CSSImporter::Dialect::scss))
    ->Unit(benchmark::kMillisecond);

}  // namespace
