#include <string>

#include <gtest/gtest.h>

#include "vantel/core/color/color_text.hpp"
#include "vantel/core/color/hex_form.hpp"
#include "tests/unit/hex_near.hpp"

using namespace vantel;

namespace {

TEST(ColorText, CSSColorFourFunctions) {
  const struct {
    const char* text;
    const char* hex;
    double alpha;
  } cases[] = {
      // lab() and lch(): D50, L clamped to 0..100, 100% of a or b is 125, of C 150
      {"lab(50% 40 30)", "#BB5846", 1},
      {"LAB(50 40 30 / 25%)", "#BB5846", 0.25},
      {"lab(60 100% -50%)", "#FF24E9", 1},  // mapped into sRGB
      {"lab(100 0 0)", "#FFFFFF", 1},
      {"lab(150 20 20)", "#FFFFFF", 1},
      {"lab(-10 20 20)", "#000000", 1},
      {"lab(none 0 0)", "#000000", 1},
      {"lch(50 60 40)", "#C45138", 1},
      {"lch(50 60 0.1111111turn)", "#C45138", 1},
      {"lch(70 150 200)", "#00B9BF", 1},
      {"lch(50 -60 40)", "#777777", 1},  // negative chroma is none
      // oklab() and oklch(): L 0..1, 100% of a, b or C is 0.4
      {"oklab(0.6 0.1 0.1)", "#C3602E", 1},
      {"oklab(50% -100% 0 / 0.5)", "#007766", 0.5},
      {"oklch(0.7 0.5 140)", "#14C000", 1},
      {"oklch(0 1e10 30)", "#000000", 1},
      {"oklch(1 1e10 30)", "#FFFFFF", 1},
      {"oklch(0.5 1e999 30)", "#C30000", 1},  // the largest number, mapped as any other
      // hwb(): white and black mixed in; together past 100% a grey
      {"hwb(30 20% 10%)", "#E68C33", 1},
      {"hwb(0.5turn 0% 0% / 50%)", "#00FFFF", 0.5},
      {"hwb(120 60% 60%)", "#808080", 1},
      {"hwb(none 100% 0%)", "#FFFFFF", 1},
      // color(): srgb as it is, display-p3 converted, both mapped into sRGB
      {"color(srgb 1 0.5 0 / 50%)", "#FF8000", 0.5},
      {"color(srgb 100% 50% 0%)", "#FF8000", 1},
      {"color(SRGB 1.2 -0.1 none)", "#FF6555", 1},  // lighter than red: the lightness is kept
      {"color(display-p3 1 0 0)", "#FF0B0C", 1},
      {"color(display-p3 0.5 0.5 0.5)", "#808080", 1},
      {"color(display-p3 0.2 0.8 0.3)", "#00CD44", 1},
      {"color( display-p3 1 1 1 )", "#FFFFFF", 1},
      {"color(srgb-linear 0.2158605 0.2158605 0.2158605)", "#808080", 1},
      {"color(xyz-d65 0.4123908 0.2126390 0.0193308)", "#FF0000", 1},  // sRGB red
      {"color(xyz 0.9504559 1 1.0890578)", "#FFFFFF", 1},
      {"color(xyz-d50 0.4360747 0.2225045 0.0139322)", "#FF0000", 1},
      // numbers beyond a double clamp as CSS clamps them
      {"rgb(1e999 0 0)", "#FF0000", 1},
      {"rgb(-1e999 1e-999 0)", "#000000", 1},
      {"rgb(0 0 0 / 1e999)", "#000000", 1},
      {"hsl(1e999turn 100% 50%)", "#FF0000", 1},
  };
  for (const auto& c : cases) {
    const auto rgba = ColorEngine::readCSSColor(c.text);
    ASSERT_TRUE(rgba) << c.text;
    EXPECT_TRUE(test::hexNear(ColorEngine::hex(*rgba), c.hex)) << c.text << " gave " << ColorEngine::hex(*rgba);
    EXPECT_DOUBLE_EQ(rgba->a, c.alpha) << c.text;
  }
}

TEST(ColorText, WhatCSSDoesNotWrite) {
  for (const char* text : {
           "lab(50, 40, 30)",             // no legacy commas for the newer functions
           "lch(50 60 40deg 1)",          // four values
           "lab(50 40deg 30)",            // an angle where a number belongs
           "hwb(30, 20%, 10%)",           //
           "oklab(0.5 0.1)",              //
           "color(rec2020 1 0 0)",        // spaces not read here
           "color(a98-rgb 1 0 0)",        //
           "color(1 0 0)",                // no space at all
           "color(srgb 1 0 0 0)",         //
           "color(display-p3, 1, 0, 0)",  //
           "ff8000",                      // hex without "#" is the loose reader's
           "##F#F#F",                     //
           "lab(50 40 30",                //
       }) {
    EXPECT_FALSE(ColorEngine::readCSSColor(text)) << text;
  }
  // The loose reader takes hex that CSS does not, and no broken function.
  EXPECT_TRUE(ColorEngine::readColor("ff8000"));
  EXPECT_FALSE(ColorEngine::readColor("lab(50 40 30"));
  EXPECT_FALSE(ColorEngine::readColor("color(rec2020 1 0 0)"));
}

}  // namespace
