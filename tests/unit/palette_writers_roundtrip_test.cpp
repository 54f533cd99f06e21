// GIMP palettes and Photoshop swatches we write, read back through our own
// readers of those formats: built once the readers are in the core.
#include <gtest/gtest.h>

#include "vantel/core/exporters/aco_writer.hpp"
#include "vantel/core/exporters/gpl_writer.hpp"
#include "vantel/core/exporters/scribus_writer.hpp"
#include "vantel/core/importers/scribus_importer.hpp"
#include "vantel/core/importers/import_result.hpp"

#if __has_include("vantel/core/importers/gpl_importer.hpp")
#include "vantel/core/importers/gpl_importer.hpp"
#define VANTEL_HAS_GPL_READER 1
#endif
#if __has_include("vantel/core/importers/aco_importer.hpp")
#include "vantel/core/importers/aco_importer.hpp"
#define VANTEL_HAS_ACO_READER 1
#endif

using namespace vantel;

namespace {

// Names and colours that a careless writer loses: scripts beyond Latin,
// pairs of UTF-16 units, quotes, comment and line breakers, no name at all.
[[maybe_unused]] Palette awkward() {
  Palette palette("Brand 色 \"quoted\"");
  const std::pair<std::optional<std::string>, std::string_view> colors[] = {
      {"红梅色 (Light Red)", "#E0115F"},
      {"🎨 emoji", "#102030"},
      {std::nullopt, "#FFFFFF"},
      {"# not a comment", "#000000"},
      {"*/ -- \"q\" 'a'", "#3366CC"},
      {"Sunset Orange", "#FF8000"},
      {"100", "#7F7F80"},
  };
  for (const auto& [name, hex] : colors) palette.colors.emplace_back(name, hex, 1.0, PaletteColorSpace::srgb);
  palette.colors.emplace_back(std::optional<std::string>("P3"), "#00A86B", 0.5, PaletteColorSpace::displayP3);
  return palette;
}

// Same colours, in order, with the same names; opacity is not in either format.
[[maybe_unused]] void expectSameColours(const Palette& written, const ImportResult& read) {
  ASSERT_EQ(read.palette.colors.size(), written.colors.size());
  for (std::size_t i = 0; i < written.colors.size(); ++i) {
    EXPECT_EQ(read.palette.colors[i].hex, written.colors[i].hex) << i;
    EXPECT_EQ(read.palette.colors[i].name, written.colors[i].name) << i;
  }
}

#ifdef VANTEL_HAS_GPL_READER
TEST(PaletteWritersRoundTrip, GPLReadsBackToTheSameColoursAndNames) {
  const Palette palette = awkward();
  const ImportResult read = GPLImporter::importPalette(PaletteWriters::gplData(palette), "file name");
  EXPECT_EQ(read.sourceFormat, "GPL");
  EXPECT_EQ(read.palette.name, palette.name);
  expectSameColours(palette, read);
}
#endif

#ifdef VANTEL_HAS_ACO_READER
TEST(PaletteWritersRoundTrip, ACOReadsBackToTheSameColoursAndNames) {
  const Palette palette = awkward();
  const ImportResult read = ACOImporter::importPalette(PaletteWriters::acoData(palette), "file name");
  EXPECT_EQ(read.sourceFormat, "ACO");
  expectSameColours(palette, read);
}
#endif

// Scribus names every colour, so an unnamed one reads back named by its
// hex text; line breaks and tabs in names survive as references.
TEST(PaletteWritersRoundTrip, ScribusReadsBackToTheSameColoursAndNames) {
  Palette palette = awkward();
  palette.colors.emplace_back(std::optional<std::string>("line\nbreak\tand tab & <markup>"), "#010203");
  const ImportResult read = ScribusImporter::importPalette(PaletteWriters::scribusData(palette), "file name");
  EXPECT_EQ(read.sourceFormat, "Scribus");
  EXPECT_EQ(read.palette.name, palette.name);
  for (PaletteColor& color : palette.colors)
    if (!color.name) color.name = color.hex;
  expectSameColours(palette, read);
}

}  // namespace
