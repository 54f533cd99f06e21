#include <gtest/gtest.h>

#include "vantel/platform/color/color.hpp"
#include "vantel/platform/color/color_space.hpp"
#include "vantel/platform/color/contrast.hpp"

using vantel::platform::Color;
namespace contrast = vantel::platform::contrast;

TEST(Contrast, RatiosAndTextChoiceFollowWCAG) {
  const Color black = Color::colorWithRed(0, 0, 0, 1);
  const Color white = Color::colorWithRed(1, 1, 1, 1);
  // Reference values from the WCAG 2 definitions (sRGB transfer, Rec. 709 weights).
  const struct {
    Color color;
    double luminance;
    double againstWhite;
    bool darkText;
  } cases[] = {
      {black, 0, 21, false},
      {white, 1, 1, true},
      {Color::colorWithRed(0.5, 0.5, 0.5, 1), 0.2140, 3.98, true},
      {Color::colorWithRed(1, 0, 0, 1), 0.2126, 4.00, true},
      {Color::colorWithRed(0, 0, 1, 1), 0.0722, 8.59, false},
      {Color::colorWithRed(0, 1, 0, 1), 0.7152, 1.37, true},
      // #767676 holds 4.5:1 against white, yet black text contrasts a little more (4.62).
      {Color::colorWithRed(118 / 255.0, 118 / 255.0, 118 / 255.0, 1), 0.1812, 4.54, true},
      {Color::colorWithRed(0.4, 0.4, 0.4, 1), 0.1329, 5.74, false},
      // Out of range components count as their nearest bound; alpha is not looked at.
      {Color::colorWithRed(2, -1, 7, 0.1), 0.2848, 3.14, true},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(contrast::relativeLuminance(c.color), c.luminance, 0.0005) << c.luminance;
    EXPECT_NEAR(contrast::ratio(c.color, white), c.againstWhite, 0.01) << c.luminance;
    EXPECT_DOUBLE_EQ(contrast::ratio(white, c.color), contrast::ratio(c.color, white));
    EXPECT_EQ(contrast::prefersDarkText(c.color), c.darkText) << c.luminance;
  }
  EXPECT_DOUBLE_EQ(contrast::ratio(black, white), 21);
}

TEST(Contrast, DisplayP3ColoursAreMeasuredInSRGB) {
  // P3 green is brighter than sRGB can show; in sRGB it clamps to pure green.
  const double p3Green[] = {0, 1, 0};
  const Color green = Color::withComponents(vantel::platform::ColorSpace::displayP3(), p3Green, 1);
  EXPECT_GT(contrast::relativeLuminance(green), 0.70);
  EXPECT_TRUE(contrast::prefersDarkText(green));
}
