#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "vantel/core/model/palette.hpp"

using namespace vantel;
using namespace std::chrono_literals;

namespace {

std::vector<std::string> hexes(const Palette& palette) {
  std::vector<std::string> out;
  for (const auto& color : palette.colors) out.push_back(color.hex);
  return out;
}

// A palette dated well in the past, so that a merge's new date shows.
Palette oldPalette(std::vector<PaletteColor> colors) {
  const platform::Date past = platform::now() - 24h;
  return Palette(platform::UUID::random(), "P", std::move(colors), past, past, false);
}

TEST(Palette, Defaults) {
  const platform::Date before = platform::now();
  const Palette palette;
  const platform::Date after = platform::now();
  EXPECT_EQ(palette.name, "Untitled Palette");
  EXPECT_TRUE(palette.colors.empty());
  EXPECT_FALSE(palette.isFavorite);
  EXPECT_LE(before, palette.createdDate);
  EXPECT_LE(palette.createdDate, palette.modifiedDate);
  EXPECT_LE(palette.modifiedDate, after);
  EXPECT_EQ(Palette::fileVersion, 1);
  EXPECT_EQ(Palette::fileExtension, "color-palette");
}

TEST(Palette, MergeWithDuplicateRemovalComparesAgainstTheOriginalColoursOnly) {
  Palette p = oldPalette({PaletteColor("Red", "#FF0000", 1), PaletteColor(std::nullopt, "#00FF00", 0.5)});
  const Palette q("Q", {PaletteColor("Another red", "#FF0000", 1), PaletteColor(std::nullopt, "#00FF00", 0.5004),
                        PaletteColor(std::nullopt, "#0000FF", 1), PaletteColor(std::nullopt, "#0000FF", 1)});
  const platform::Date before = platform::now();
  p.merge(q, true);
  EXPECT_EQ(hexes(p), (std::vector<std::string>{"#FF0000", "#00FF00", "#0000FF", "#0000FF"}));
  EXPECT_EQ(p.colors[2].id, q.colors[2].id);  // exact copies
  EXPECT_GE(p.modifiedDate, before);
  EXPECT_EQ(p.name, "P");
}

TEST(Palette, MergeOfNothingOnlyTouches) {
  Palette p = oldPalette({PaletteColor(std::nullopt, "#FF0000")});
  const Palette original = p;
  p.merge(Palette("Empty"), false);
  EXPECT_EQ(p.colors, original.colors);
  EXPECT_GT(p.modifiedDate, original.modifiedDate);
  EXPECT_EQ(p.createdDate, original.createdDate);
}

TEST(Palette, MergeWithItself) {
  Palette p = oldPalette({PaletteColor(std::nullopt, "#FF0000"), PaletteColor(std::nullopt, "#00FF00")});
  const Palette copy = p;
  p.merge(p, false);
  ASSERT_EQ(p.colors.size(), 4u);
  EXPECT_EQ(p.colors[2], copy.colors[0]);
  EXPECT_EQ(p.colors[3], copy.colors[1]);

  Palette q = copy;
  q.merge(copy, true);
  EXPECT_EQ(q.colors, copy.colors);
}

TEST(Palette, EqualityComparesEveryField) {
  const Palette p = oldPalette({PaletteColor(std::nullopt, "#FF0000")});
  Palette favourite = p;
  EXPECT_EQ(favourite, p);
  EXPECT_EQ(std::hash<Palette>{}(favourite), std::hash<Palette>{}(p));
  favourite.isFavorite = true;
  EXPECT_NE(favourite, p);
  Palette touched = p;
  touched.touch();
  EXPECT_NE(touched, p);
}

}  // namespace
