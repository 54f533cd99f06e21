#include <gtest/gtest.h>

#include "vantel/core/exporters/aco_writer.hpp"
#include "vantel/core/exporters/ase_writer.hpp"
#include "vantel/core/exporters/gpl_writer.hpp"
#include "vantel/core/exporters/palette_write_error.hpp"
#include "vantel/core/importers/ase_importer.hpp"
#include "tests/support/test_support.hpp"

using namespace vantel;

namespace {

PaletteColor color(std::optional<std::string> name, std::string_view hex, double opacity = 1,
                   PaletteColorSpace space = PaletteColorSpace::srgb) {
  return PaletteColor(std::move(name), hex, opacity, space);
}

TEST(GPLWriter, HeaderLinesAndTheOpacityItCannotHold) {
  Palette palette("Warm\nSunset");
  palette.colors = {color("Sunset Orange", "#FF8000"), color(std::nullopt, "#0A1B2C", 0.5),
                    color("two\r\nlines\tand tab", "#FFFFFF", 1, PaletteColorSpace::displayP3)};
  EXPECT_EQ(test::text(PaletteWriters::gplData(palette)),
            "GIMP Palette\n"
            "Name: Warm Sunset\n"
            "Columns: 0\n"
            "#\n"
            "# GIMP palettes hold no opacity: 1 of these colours are written opaque.\n"
            "255 128   0\tSunset Orange\n"
            " 10  27  44\n"
            "255 255 255\ttwo  lines and tab\n");
  EXPECT_EQ(test::text(PaletteWriters::gplData(Palette("Empty"))), "GIMP Palette\nName: Empty\nColumns: 0\n#\n");
}

TEST(ASEWriter, BytesFollowTheFormat) {
  Palette palette("P");
  palette.colors = {color("Red", "#FF0000", 0.5)};
  const platform::Data expected = {
      'A',  'S',  'E',  'F',  0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03,  // version 1.0, 3 blocks
      0xC0, 0x01, 0x00, 0x00, 0x00, 0x06, 0x00, 0x02, 0x00, 'P',  0x00, 0x00,  // group start "P"
      0x00, 0x01, 0x00, 0x00, 0x00, 0x1C, 0x00, 0x04, 0x00, 'R',  0x00, 'e',  0x00, 'd',  0x00, 0x00,  // entry "Red"
      'R',  'G',  'B',  ' ',  0x3F, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 1, 0, 0
      0x00, 0x00,                                                                                      // global
      0xC0, 0x02, 0x00, 0x00, 0x00, 0x00,                                                              // group end
  };
  EXPECT_EQ(PaletteWriters::aseData(palette), expected);
}

TEST(ASEWriter, ReadsBackThroughOurReader) {
  Palette palette("Brand 色");
  palette.colors = {color("红梅色 (Light Red)", "#E0115F"),
                    color("🎨 emoji", "#102030", 0.4),
                    color(std::nullopt, "#FFFFFF"),
                    color("", "#000000"),
                    color("P3 \"quoted\"", "#3366CC", 1, PaletteColorSpace::displayP3),
                    color(std::string("nul\0inside", 10), "#808080"),
                    color(std::string(70000, 'n'), "#7F7F80", 1, PaletteColorSpace::genericRGB)};
  const ImportResult back = ASEImporter::importPalette(PaletteWriters::aseData(palette), "Back");
  ASSERT_EQ(back.palette.colors.size(), palette.colors.size());
  const std::optional<std::string> names[] = {"红梅色 (Light Red)", "🎨 emoji",   std::nullopt,           std::nullopt,
                                              "P3 \"quoted\"",      "nulinside", std::string(65534, 'n')};
  for (std::size_t i = 0; i < palette.colors.size(); ++i) {
    EXPECT_EQ(back.palette.colors[i].hex, palette.colors[i].hex) << i;
    EXPECT_EQ(back.palette.colors[i].name, names[i]) << i;
  }
}

TEST(ASEWriter, EveryByteValueComesBack) {
  Palette palette("Bytes");
  for (int k = 0; k < 256; ++k) {
    const char digits[] = "0123456789ABCDEF";
    const std::string hex = {'#', digits[k >> 4], digits[k & 15], digits[(255 - k) >> 4], digits[(255 - k) & 15], '0',
                             '0'};
    palette.colors.push_back(color("k", hex));
  }
  const ImportResult back = ASEImporter::importPalette(PaletteWriters::aseData(palette), "Back");
  ASSERT_EQ(back.palette.colors.size(), 256u);
  for (std::size_t i = 0; i < 256; ++i) EXPECT_EQ(back.palette.colors[i].hex, palette.colors[i].hex);
}

TEST(ACOWriter, VersionOneThenVersionTwoWithNames) {
  Palette palette("P");
  palette.colors = {color("Red", "#FF0000", 0.5), color(std::nullopt, "#000080")};
  const platform::Data expected = {
      0x00, 0x01, 0x00, 0x02,                                                  // version 1, 2 colours
      0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,              // RGB 255 0 0
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x80, 0x00, 0x00,              // RGB 0 0 128
      0x00, 0x02, 0x00, 0x02,                                                  // version 2, 2 colours
      0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,              //
      0x00, 0x00, 0x00, 0x04, 0x00, 'R',  0x00, 'e',  0x00, 'd',  0x00, 0x00,  // 4 units with the zero
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x80, 0x00, 0x00,              //
      0x00, 0x00, 0x00, 0x01, 0x00, 0x00,                                      // the empty name
  };
  EXPECT_EQ(PaletteWriters::acoData(palette), expected);
}

TEST(ACOWriter, RefusesMoreColoursThanItsCountHolds) {
  Palette palette("Many");
  palette.colors.assign(65535, color(std::nullopt, "#123456"));
  EXPECT_EQ(PaletteWriters::acoData(palette).size(), 4 + 65535 * 10 + 4 + 65535 * 16u);
  palette.colors.push_back(color(std::nullopt, "#123456"));
  try {
    PaletteWriters::acoData(palette);
    FAIL();
  } catch (const PaletteWriters::WriteError& error) {
    EXPECT_STREQ(error.what(), "Photoshop swatches hold at most 65535 colours.");
  }
}

}  // namespace
