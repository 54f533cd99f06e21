#include <clocale>
#include <cmath>

#include <gtest/gtest.h>

#include "tests/support/locale_fixture.hpp"

#include "vantel/core/color/color_components.hpp"
#include "vantel/core/color/color_models.hpp"
#include "vantel/core/color/text_formats.hpp"

using namespace vantel;
using namespace vantel::ColorEngine;

namespace {

PaletteColor colour(std::string_view hex, double opacity = 1) { return PaletteColor(std::nullopt, hex, opacity); }

// A colour whose stored text never went through the constructor.
PaletteColor stored(std::string hex, double opacity = 1) {
  PaletteColor color(std::nullopt, "#000000", opacity);
  color.hex = std::move(hex);
  return color;
}

TEST(TextFormats, OrangeAtHalfOpacity) {
  const PaletteColor orange = colour("#FF8000", 0.5);
  EXPECT_EQ(formatHex(orange), "#FF8000");
  EXPECT_EQ(formatHex(orange, true), "#FF800080");
  EXPECT_EQ(formatRGB(orange), "rgb(255,128,0)");
  EXPECT_EQ(formatRGBA(orange), "rgba(255,128,0,0.50)");
  EXPECT_EQ(formatHSL(orange), "hsl(30 100% 50%)");
  EXPECT_EQ(formatOKLCH(orange), "oklch(0.73 0.19 53)");
  EXPECT_EQ(formatCSSVariable(orange), "--primary-color: #FF8000;");
  EXPECT_EQ(formatCSSVariable(orange, "accent"), "--accent: #FF8000;");

  const HSL h = hsl(*rgba(orange));
  EXPECT_NEAR(h.h, 30.1176, 1e-4);
  const OKLCH o = oklch(*rgba(orange));
  EXPECT_NEAR(o.l, 0.73189, 1e-5);
  EXPECT_NEAR(o.c, 0.18580, 1e-5);
  EXPECT_NEAR(o.h, 52.98, 1e-2);
}

TEST(TextFormats, ConversionsAtFullOpacity) {
  const struct {
    const char* hex;
    const char* hsl;
    const char* oklch;
  } cases[] = {
      {"#000000", "hsl(0 0% 0%)", "oklch(0.00 0.00 0)"},
      {"#FFFFFF", "hsl(0 0% 100%)", "oklch(1.00 0.00 90)"},
      {"#808080", "hsl(0 0% 50%)", "oklch(0.60 0.00 90)"},
      {"#FF0000", "hsl(0 100% 50%)", "oklch(0.63 0.26 29)"},
      {"#00FF00", "hsl(120 100% 50%)", "oklch(0.87 0.29 142)"},
      {"#0000FF", "hsl(240 100% 50%)", "oklch(0.45 0.31 264)"},
      {"#FFFF00", "hsl(60 100% 50%)", "oklch(0.97 0.21 110)"},
      {"#FF00FF", "hsl(-60 100% 50%)", "oklch(0.70 0.32 328)"},
      {"#FF7F80", "hsl(-0 100% 75%)", "oklch(0.74 0.16 21)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatHSL(colour(c.hex)), c.hsl) << c.hex;
    EXPECT_EQ(formatOKLCH(colour(c.hex)), c.oklch) << c.hex;
  }
  EXPECT_NEAR(hsl(*rgba(colour("#FF7F80"))).h, -0.46875, 1e-12);
  EXPECT_NEAR(hsl(*rgba(colour("#808080"))).l, 50.196, 1e-3);
  // Greys lean a little towards 90 degrees; black has no hue at all.
  EXPECT_NEAR(oklch(*rgba(colour("#FFFFFF"))).h, 89.88, 0.01);
  EXPECT_EQ(oklch(*rgba(colour("#000000"))).h, 0);
}

TEST(TextFormats, QuarterOpacity) {
  const PaletteColor blue = colour("#3366CC", 0.25);
  EXPECT_EQ(formatRGBA(blue), "rgba(51,102,204,0.25)");
  EXPECT_EQ(formatHex(blue, true), "#3366CC40");
}

TEST(TextFormats, StoredTextIsUsedAsItIs) {
  const PaletteColor shortForm = stored("#abc");
  EXPECT_EQ(formatHex(shortForm), "#ABC");
  EXPECT_EQ(formatHex(shortForm, true), "#AABBCCFF");
  EXPECT_EQ(formatCSSVariable(shortForm), "--primary-color: #ABC;");
}

TEST(TextFormats, FallbacksForTextThatDoesNotParse) {
  const std::string fullwidth = "#\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16";
  const PaletteColor digits = stored(fullwidth, 0.5);
  EXPECT_EQ(formatRGB(digits), "rgb(0,0,0)");
  EXPECT_EQ(formatRGBA(digits), "rgba(0,0,0,1)");
  EXPECT_EQ(formatHSL(digits), "hsl(0 0% 0%)");
  EXPECT_EQ(formatOKLCH(digits), "oklch(0 0 0)");
  EXPECT_EQ(formatHex(digits), fullwidth);
  EXPECT_EQ(formatHex(digits, true), fullwidth);
  const PaletteColor constructed(std::nullopt, "\uFF11\uFF12\uFF13");  // normalises to six fullwidth digits
  EXPECT_EQ(formatRGB(constructed), "rgb(0,0,0)");
}

using TextFormatsUnderADecimalCommaLocale = test::DecimalCommaLocale;

TEST_F(TextFormatsUnderADecimalCommaLocale, KeepTheirPoints) {
  const PaletteColor orange = colour("#FF8000", 0.5);
  EXPECT_EQ(formatRGBA(orange) + formatOKLCH(orange) + formatHSL(colour("#FF7F80")),
            "rgba(255,128,0,0.50)oklch(0.73 0.19 53)hsl(-0 100% 75%)");
}

}  // namespace
