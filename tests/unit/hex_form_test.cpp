#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "vantel/core/color/color_components.hpp"
#include "vantel/core/color/hex_form.hpp"

using namespace vantel;

namespace {

struct NormalizeCase {
  std::string input;
  std::string expected;
};

std::string repeated(const std::string& text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

class NormalizeHexTest : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(NormalizeHexTest, GivesTheNormalForm) {
  EXPECT_EQ(ColorEngine::normalizeHex(GetParam().input), GetParam().expected) << "input: " << GetParam().input;
}

INSTANTIATE_TEST_SUITE_P(
    Table, NormalizeHexTest,
    ::testing::Values(NormalizeCase{"#ff8000", "#FF8000"}, NormalizeCase{"ff8000", "#FF8000"},
                      NormalizeCase{"  #Ff8000\n", "#FF8000"},
                      NormalizeCase{"\u00A0#0a0B0c\u2029", "#0A0B0C"},  // no-break space, paragraph separator
                      NormalizeCase{"#abc", "#AABBCC"}, NormalizeCase{"#ABC\t", "#AABBCC"},
                      NormalizeCase{"#FF800080", "#FF8000"}, NormalizeCase{"#FF8000ZZ", "#FF8000"},
                      NormalizeCase{"##F#F#F", "#FFFFFF"}, NormalizeCase{"#F80C", "#000000"},
                      NormalizeCase{"#12345", "#000000"}, NormalizeCase{"# FFF", "#000000"},
                      NormalizeCase{"0x123456", "#000000"}, NormalizeCase{"#GG0000", "#000000"},
                      NormalizeCase{"\u00DF"
                                    "ab",
                                    "#000000"},  // "SSAB"
                      NormalizeCase{"", "#000000"},
                      NormalizeCase{"#\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16", "#\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16"},
                      // The rest of the white-space set, and what is not in it.
                      NormalizeCase{"\u0085\u2028 abc \u3000", "#AABBCC"},
                      NormalizeCase{"\x1f"
                                    "abc",
                                    "#000000"},
                      // CR LF is one character: these are eight characters, cut to six.
                      NormalizeCase{"FF8000\r\nZ", "#FF8000"}, NormalizeCase{"A\r\nB", "#000000"},
                      // A combining mark joins its base into one character.
                      NormalizeCase{"1\u0301"
                                    "23",
                                    "#1\u03011\u0301"
                                    "2233"},
                      // Full case mapping, and a non-ASCII letter is no hex digit.
                      NormalizeCase{"\u00E9"
                                    "12",
                                    "#000000"},
                      NormalizeCase{"\xFF"
                                    "12",
                                    "#000000"},
                      // Upper-casing makes two characters of one ("\uFB00" is "ff").
                      NormalizeCase{"\uFB00\uFB00\uFB00", "#FFFFFF"},
                      // A long character is kept whole, but text beyond 64 KiB is no colour.
                      NormalizeCase{repeated("1" + repeated("\u0301", 5000), 6),
                                    "#" + repeated("1" + repeated("\u0301", 5000), 6)},
                      NormalizeCase{repeated("1" + repeated("\u0301", 6000), 6), "#000000"}));

TEST(HexForm, NonASCIIDigitsNormaliseButDoNotParse) {
  const std::string fullwidth = "#\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16";
  EXPECT_FALSE(ColorEngine::rgbaComponents(fullwidth, 1).has_value());
  EXPECT_FALSE(ColorEngine::isValidHex(fullwidth));
  const std::string arabic = "\u0661\u0662\u0663";  // three Arabic-Indic digits, doubled
  EXPECT_EQ(ColorEngine::normalizeHex(arabic), "#\u0661\u0661\u0662\u0662\u0663\u0663");
}

TEST(HexForm, ParsesComponents) {
  const auto orange = ColorEngine::rgba("#FF8000", 0.5, PaletteColorSpace::srgb);
  ASSERT_TRUE(orange);
  EXPECT_EQ(*orange, (ColorEngine::RGBA{1, 128 / 255.0, 0, 0.5}));

  const auto alphaDropped = ColorEngine::rgba("#FF800080", 1, PaletteColorSpace::displayP3);
  ASSERT_TRUE(alphaDropped);
  EXPECT_EQ(alphaDropped->a, 1);

  const auto notAColour = ColorEngine::rgba("not a colour", 0.3, PaletteColorSpace::genericRGB);
  ASSERT_TRUE(notAColour);
  EXPECT_EQ(*notAColour, (ColorEngine::RGBA{0, 0, 0, 0.3}));

  // The opacity is passed through, neither clamped nor rounded.
  EXPECT_EQ(ColorEngine::rgba("#000000", 7.25, PaletteColorSpace::srgb)->a, 7.25);

  PaletteColor color(std::nullopt, "#3366CC", 0.25);
  EXPECT_EQ(*ColorEngine::rgba(color), (ColorEngine::RGBA{0.2, 0.4, 0.8, 0.25}));
}

TEST(HexForm, FormatsComponents) {
  EXPECT_EQ(ColorEngine::hex({1, 128 / 255.0, 0, 0.5}), "#FF8000");
  EXPECT_EQ(ColorEngine::hex({1, 128 / 255.0, 0, 0.5}, true), "#FF800080");
  EXPECT_EQ(ColorEngine::hex({0.2, 0.4, 0.6, 0.25}, true), "#33669940");
  EXPECT_EQ(ColorEngine::hex({1.2, -0.1, 0.5, 1}), "#FF0080");
}

TEST(HexForm, FormatsEveryByteBack) {
  static constexpr char digits[] = "0123456789ABCDEF";
  for (int k = 0; k <= 255; ++k) {
    const double c = k / 255.0;
    const std::string pair{digits[k >> 4], digits[k & 0xF]};
    ASSERT_EQ(ColorEngine::hex({c, c, c, c}, true), "#" + pair + pair + pair + pair) << "k = " << k;
    ASSERT_EQ(ColorEngine::hex(*ColorEngine::rgbaComponents("#" + pair + pair + pair, 1)), "#" + pair + pair + pair);
  }
}

TEST(HexForm, ClampsValuesBeyondAnyByte) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(ColorEngine::hex({nan, inf, -inf, nan}, true), "#00FF0000");
  EXPECT_EQ(ColorEngine::hex({1e300, -1e300, 4e16, std::numeric_limits<double>::max()}, true), "#FF00FFFF");
  EXPECT_EQ(ColorEngine::hex({-0.0, std::numeric_limits<double>::denorm_min(), 0.5 / 255, 1}), "#000001");
}

TEST(HexForm, ValidityFollowsWhatNormalisationAccepts) {
  for (const char* valid : {"#abc", "000", "#000000", "ff8000", "#FF8000ZZ"})
    EXPECT_TRUE(ColorEngine::isValidHex(valid)) << valid;
  for (const char* invalid : {"", "zzz", "#F80C", "not a colour", "#GG0000"})
    EXPECT_FALSE(ColorEngine::isValidHex(invalid)) << invalid;
}

}  // namespace
