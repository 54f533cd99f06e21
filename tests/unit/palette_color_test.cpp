#include <cmath>
#include <limits>
#include <unordered_set>

#include <gtest/gtest.h>

#include "vantel/core/model/palette_color.hpp"

using namespace vantel;

namespace {

TEST(PaletteColor, ConstructorClampsOpacity) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::pair<double, double> cases[] = {{-0.5, 0}, {1.7, 1}, {nan, 0}, {0.25, 0.25}, {1, 1}, {0, 0}};
  for (const auto& [given, stored] : cases)
    EXPECT_EQ(PaletteColor(std::nullopt, "#000000", given).opacity, stored) << given;
}

TEST(PaletteColor, ConstructorNormalisesHexAndKeepsTheRest) {
  const auto id = platform::UUID::random();
  const PaletteColor color(id, "  Sky ", "abc", 0.5, PaletteColorSpace::displayP3);
  EXPECT_EQ(color.id, id);
  EXPECT_EQ(color.name, "  Sky ");
  EXPECT_EQ(color.hex, "#AABBCC");
  EXPECT_EQ(color.colorSpace, PaletteColorSpace::displayP3);
  EXPECT_EQ(PaletteColor(std::nullopt, "zzz").hex, "#000000");
  EXPECT_EQ(PaletteColor(std::nullopt, "zzz").colorSpace, PaletteColorSpace::srgb);
}

TEST(PaletteColor, DisplayName) {
  PaletteColor unnamed(std::nullopt, "#000000");
  unnamed.hex = "#ff00aa";
  EXPECT_EQ(unnamed.displayName(), "#FF00AA");
  PaletteColor empty = unnamed;
  empty.name = "";
  EXPECT_EQ(empty.displayName(), "#FF00AA");
  EXPECT_EQ(PaletteColor("   ", "#000000").displayName(), "   ");
  EXPECT_EQ(PaletteColor("Coral", "#FF5733").displayName(), "Coral");
}

TEST(PaletteColor, Fingerprint) {
  EXPECT_EQ(PaletteColor(std::nullopt, "#FF5733", 1).fingerprint(), "#ff5733|1.000");
  EXPECT_EQ(PaletteColor(std::nullopt, "#FF5733", 0.9996).fingerprint(), "#ff5733|1.000");
  EXPECT_EQ(PaletteColor(std::nullopt, "#FF5733", 0.9994).fingerprint(), "#ff5733|0.999");
  PaletteColor assigned(std::nullopt, "#000000");
  assigned.opacity = 12.5;
  EXPECT_EQ(assigned.fingerprint(), "#000000|12.500");
}

TEST(PaletteColor, EqualityAndHashingCoverEveryField) {
  const PaletteColor base("Coral", "#FF5733", 0.5, PaletteColorSpace::genericRGB);
  PaletteColor same = base;
  EXPECT_EQ(same, base);
  EXPECT_EQ(std::hash<PaletteColor>{}(same), std::hash<PaletteColor>{}(base));

  PaletteColor otherId("Coral", "#FF5733", 0.5, PaletteColorSpace::genericRGB);
  EXPECT_NE(otherId, base);
  PaletteColor unnamed = base;
  unnamed.name.reset();
  EXPECT_NE(unnamed, base);
  PaletteColor otherSpace = base;
  otherSpace.colorSpace = PaletteColorSpace::srgb;
  EXPECT_NE(otherSpace, base);

  PaletteColor zero = base, negativeZero = base;
  zero.opacity = 0;
  negativeZero.opacity = -0.0;
  EXPECT_EQ(zero, negativeZero);
  EXPECT_EQ(std::hash<PaletteColor>{}(zero), std::hash<PaletteColor>{}(negativeZero));
  PaletteColor nan = base;
  nan.opacity = std::numeric_limits<double>::quiet_NaN();
  EXPECT_NE(nan, nan);

  std::unordered_set<PaletteColor> set{base, same, otherId};
  EXPECT_EQ(set.size(), 2u);
}

TEST(PaletteColorSpace, RawValuesAndNames) {
  ASSERT_EQ(PaletteColorSpace::allCases.size(), 3u);
  EXPECT_EQ(PaletteColorSpace::allCases[0], PaletteColorSpace::srgb);
  EXPECT_EQ(PaletteColorSpace(PaletteColorSpace::displayP3).rawValue(), "displayP3");
  EXPECT_EQ(PaletteColorSpace(PaletteColorSpace::genericRGB).displayName(), "Generic RGB");
  EXPECT_EQ(PaletteColorSpace(PaletteColorSpace::srgb).id(), "srgb");
  EXPECT_EQ(PaletteColorSpace::fromRawValue("genericRGB"), PaletteColorSpace::genericRGB);
  EXPECT_FALSE(PaletteColorSpace::fromRawValue("DisplayP3"));
  EXPECT_FALSE(PaletteColorSpace::fromRawValue("sRGB"));
}

}  // namespace
