// The pixel-art forms we write (JASC .pal, lospec .hex, Paint.NET .txt):
// their exact text, and what our readers make of it.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "vantel/core/exporters/hex_writer.hpp"
#include "vantel/core/exporters/paint_net_writer.hpp"
#include "vantel/core/exporters/pal_writer.hpp"
#include "vantel/core/importers/hex_importer.hpp"
#include "vantel/core/importers/paint_net_importer.hpp"
#include "vantel/core/importers/pal_importer.hpp"
#include "tests/support/test_support.hpp"

using namespace vantel;

namespace {

PaletteColor color(std::optional<std::string> name, std::string_view hex, double opacity = 1,
                   PaletteColorSpace space = PaletteColorSpace::srgb) {
  return PaletteColor(std::move(name), hex, opacity, space);
}

Palette sample() {
  Palette palette("Warm\r\nTones 色");
  palette.colors = {color("Sunset Orange", "#FF8000"), color(std::nullopt, "#0A1B2C", 0.5),
                    color("white", "#FFFFFF", 0), color("P3", "#00A86B", 1, PaletteColorSpace::displayP3)};
  return palette;
}

TEST(PixelArtWriters, Text) {
  EXPECT_EQ(test::text(PaletteWriters::palData(sample())),
            "JASC-PAL\r\n0100\r\n4\r\n255 128 0\r\n10 27 44\r\n255 255 255\r\n0 168 107\r\n");
  EXPECT_EQ(test::text(PaletteWriters::hexData(sample())), "ff8000\n0a1b2c\nffffff\n00a86b\n");
  EXPECT_EQ(test::text(PaletteWriters::paintNETData(sample())),
            ";paint.net Palette File\r\n;Palette Name: Warm  Tones 色\r\n;Colors: 4\r\n"
            "FFFF8000\r\n800A1B2C\r\n00FFFFFF\r\nFF00A86B\r\n");
  const Palette empty("Empty");
  EXPECT_EQ(test::text(PaletteWriters::palData(empty)), "JASC-PAL\r\n0100\r\n0\r\n");
  EXPECT_EQ(test::text(PaletteWriters::hexData(empty)), "");
  EXPECT_EQ(test::text(PaletteWriters::paintNETData(empty)),
            ";paint.net Palette File\r\n;Palette Name: Empty\r\n;Colors: 0\r\n");
}

// Every byte value survives each form; Paint.NET keeps the opacity byte and
// the palette's name too.
TEST(PixelArtWriters, ReadBackToTheSameColours) {
  Palette palette("Every byte");
  for (int k = 0; k < 256; ++k) {
    static constexpr char digits[] = "0123456789ABCDEF";
    const std::string byte = {digits[k >> 4], digits[k & 15]};
    const std::string inverse = {digits[(255 - k) >> 4], digits[(255 - k) & 15]};
    palette.colors.push_back(color(std::nullopt, "#" + byte + inverse + byte, k / 255.0));
  }
  const ImportResult pal = PALImporter::importPalette(PaletteWriters::palData(palette), "file");
  const ImportResult hex = HEXImporter::importPalette(PaletteWriters::hexData(palette), "file");
  const ImportResult txt = PaintNETImporter::importPalette(PaletteWriters::paintNETData(palette), "file");
  EXPECT_EQ(txt.palette.name, "Every byte");
  for (const ImportResult* read : {&pal, &hex, &txt}) {
    ASSERT_EQ(read->palette.colors.size(), 256u) << read->sourceFormat;
    for (std::size_t i = 0; i < 256; ++i) EXPECT_EQ(read->palette.colors[i].hex, palette.colors[i].hex) << i;
  }
  for (std::size_t i = 0; i < 256; ++i) {
    EXPECT_EQ(std::lround(txt.palette.colors[i].opacity * 255), static_cast<long>(i));
    EXPECT_EQ(pal.palette.colors[i].opacity, 1.0);
  }
  // A palette without a name takes the file's.
  EXPECT_EQ(PaintNETImporter::importPalette(PaletteWriters::paintNETData(sample()), "file").palette.name,
            "Warm  Tones 色");
}

}  // namespace
