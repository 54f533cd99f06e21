#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vantel/core/importers/aco_importer.hpp"
#include "vantel/platform/foundation/cocoa_error.hpp"
#include "tests/support/byte_builders.hpp"
#include "tests/support/test_support.hpp"

using namespace vantel;
using ACOError = ACOImporter::ACOError;

namespace {

using namespace test::binary;

struct Swatch {
  std::uint16_t space;
  std::array<std::uint16_t, 4> values;
  std::u16string name = u"";
};
Swatch rgb(std::uint16_t r, std::uint16_t g, std::uint16_t b, std::u16string name = u"") {
  return {0, {r, g, b, 0}, std::move(name)};
}

Bytes values(const Swatch& swatch) {
  Bytes out = u16(swatch.space);
  for (const std::uint16_t value : swatch.values) out += u16(value);
  return out;
}
// A name as Photoshop writes it: its length in units with the closing zero, the units, the zero.
Bytes name(std::u16string_view text) {
  Bytes out = u32(std::uint32_t(text.size() + 1));
  for (const char16_t unit : text) out += u16(unit);
  return out + u16(0);
}
Bytes v1(const std::vector<Swatch>& swatches) {
  Bytes out = u16(1) + u16(std::uint16_t(swatches.size()));
  for (const Swatch& swatch : swatches) out += values(swatch);
  return out;
}
Bytes v2(const std::vector<Swatch>& swatches) {
  Bytes out = u16(2) + u16(std::uint16_t(swatches.size()));
  for (const Swatch& swatch : swatches) out += values(swatch) + name(swatch.name);
  return out;
}
Bytes both(const std::vector<Swatch>& swatches) { return v1(swatches) + v2(swatches); }
Bytes cut(Bytes bytes, std::size_t dropped) {
  bytes.resize(bytes.size() - dropped);
  return bytes;
}

ImportResult import(const Bytes& bytes) { return ACOImporter::importPalette(bytes, "Test"); }

// "name #RRGGBB" for each colour, "-" for no name.
std::vector<std::string> described(const ImportResult& result) {
  std::vector<std::string> out;
  for (const auto& color : result.palette.colors) out.push_back(color.name.value_or("-") + " " + color.hex);
  return out;
}

// The largest difference of one channel between two hex texts.
int channelDistance(const std::string& a, const std::string& b) {
  int most = 0;
  for (int channel = 0; channel < 3; ++channel)
    most = std::max(most, std::abs(std::stoi(a.substr(1 + 2 * channel, 2), nullptr, 16) -
                                   std::stoi(b.substr(1 + 2 * channel, 2), nullptr, 16)));
  return most;
}

TEST(ACOImporter, ImportsAFileUnderItsBaseName) {
  test::TemporaryFolder folder;
  const std::string path = folder.file("Brand Colours.old.aco");
  test::writeText(path, test::text(both({rgb(65535, 0, 0, u"Red"), rgb(0, 0, 65535)})));
  const ImportResult result = ACOImporter::importPalette(platform::URL::fileURL(path));
  EXPECT_EQ(result.palette.name, "Brand Colours.old");
  EXPECT_EQ(result.sourceFormat, "ACO");
  EXPECT_EQ(result.importedCount, 2);
  EXPECT_EQ(described(result), (std::vector<std::string>{"Red #FF0000", "- #0000FF"}));
  for (const auto& color : result.palette.colors) {
    EXPECT_EQ(color.opacity, 1.0);
    EXPECT_EQ(color.colorSpace, PaletteColorSpace::srgb);
  }
  EXPECT_FALSE(result.palette.isFavorite);
  try {
    ACOImporter::importPalette(platform::URL::fileURL(folder.file("missing.aco")));
    FAIL();
  } catch (const platform::CocoaError& error) {
    EXPECT_EQ(error.code, platform::CocoaError::fileReadNoSuchFile);
  }
}

TEST(ACOImporter, SectionsAndDamage) {
  const std::vector<Swatch> two = {rgb(65535, 0, 0, u"Red"), rgb(0, 65535, 0, u"Green")};
  const std::vector<std::string> unnamed = {"- #FF0000", "- #00FF00"};
  const std::vector<std::string> named = {"Red #FF0000", "Green #00FF00"};
  const struct {
    const char* what;
    Bytes file;
    std::optional<ACOError::Case> error;
    std::vector<std::string> colors;
  } cases[] = {
      {"empty", {}, ACOError::truncatedData, {}},
      {"one byte", {0}, ACOError::truncatedData, {}},
      {"version only", u16(1), ACOError::truncatedData, {}},
      {"version 0", u16(0) + u16(0), ACOError::invalidHeader, {}},
      {"version 3", u16(3) + u16(0), ACOError::invalidHeader, {}},
      {"a colour-book signature", Bytes{'8', 'B', 'C', 'B', 0, 1}, ACOError::invalidHeader, {}},
      {"no colours", v1({}), std::nullopt, {}},
      {"version 1 only", v1(two), std::nullopt, unnamed},
      {"version 1 and 2", both(two), std::nullopt, named},
      {"version 2 only", v2(two), std::nullopt, named},
      {"version 1 ends early", cut(v1(two), 1), ACOError::truncatedData, {}},
      {"version 2 only, ends early", cut(v2(two), 1), ACOError::truncatedData, {}},
      {"count 65535, two colours present",
       u16(1) + u16(65535) + values(two[0]) + values(two[1]),
       ACOError::truncatedData,
       {}},
      // A damaged second section leaves the first.
      {"version 2 ends inside a name", cut(both(two), 3), std::nullopt, unnamed},
      {"version 2 header only", v1(two) + u16(2) + u16(2), std::nullopt, unnamed},
      {"version 2 declares 65535", v1(two) + u16(2) + u16(65535) + values(two[0]) + name(u"Red"), std::nullopt,
       unnamed},
      {"name length near 2^32", v1(two) + u16(2) + u16(1) + values(two[0]) + u32(0xFFFFFFFF) + u16('R'), std::nullopt,
       unnamed},
      {"one stray byte after version 1", v1(two) + Bytes{2}, std::nullopt, unnamed},
      {"other data after version 1", v1(two) + u16(7) + u16(1), std::nullopt, unnamed},
      {"bytes after version 2", both(two) + Bytes{1, 2, 3}, std::nullopt, named},
      // Photoshop reads the second section when it is whole, whatever the first says.
      {"version 2 holds other colours", v1(two) + v2({rgb(0, 0, 65535, u"Blue")}), std::nullopt, {"Blue #0000FF"}},
  };
  for (const auto& c : cases) {
    try {
      const ImportResult result = import(c.file);
      EXPECT_FALSE(c.error) << c.what << ": imported";
      EXPECT_EQ(described(result), c.colors) << c.what;
      EXPECT_EQ(result.importedCount, static_cast<std::int64_t>(c.colors.size())) << c.what;
    } catch (const ACOError& error) {
      ASSERT_TRUE(c.error) << c.what << ": " << error.what();
      EXPECT_EQ(error.value, *c.error) << c.what;
    }
  }
}

TEST(ACOImporter, ColourSpaces) {
  const struct {
    const char* what;
    Swatch swatch;
    std::optional<std::string> hex;  // nothing: skipped
  } cases[] = {
      {"RGB", {0, {65535, 32896, 0, 12345}}, "#FF8000"},
      {"HSB red", {1, {0, 65535, 65535, 0}}, "#FF0000"},
      {"HSB 120 degrees", {1, {21845, 65535, 65535, 0}}, "#00FF00"},
      {"HSB 240 degrees, half brightness", {1, {43690, 65535, 32768, 0}}, "#000080"},
      {"HSB a full turn is red", {1, {65535, 65535, 65535, 0}}, "#FF0000"},
      {"HSB no saturation", {1, {12345, 0, 32768, 0}}, "#808080"},
      {"CMYK no ink", {2, {65535, 65535, 65535, 65535}}, "#FFFFFF"},
      {"CMYK cyan", {2, {0, 65535, 65535, 65535}}, "#00FFFF"},
      {"CMYK black ink", {2, {65535, 65535, 65535, 0}}, "#000000"},
      {"CMYK half magenta, half black", {2, {65535, 0, 65535, 32768}}, "#800080"},
      {"Lab white", {7, {10000, 0, 0, 0}}, "#FFFFFF"},
      {"Lab neutral L 50", {7, {5000, 0, 0, 0}}, "#777777"},
      {"Lab black", {7, {0, 0, 0, 0}}, "#000000"},
      {"Grayscale 0 is white", {8, {0, 0, 0, 0}}, "#FFFFFF"},
      {"Grayscale 10000 is black", {8, {10000, 0, 0, 0}}, "#000000"},
      {"Grayscale half", {8, {5000, 0, 0, 0}}, "#808080"},
      {"Grayscale beyond 10000", {8, {65535, 0, 0, 0}}, "#000000"},
      {"Pantone", {3, {1, 2, 3, 4}}, std::nullopt},
      {"Focoltone", {4, {1, 2, 3, 4}}, std::nullopt},
      {"Trumatch", {5, {1, 2, 3, 4}}, std::nullopt},
      {"Toyo", {6, {1, 2, 3, 4}}, std::nullopt},
      {"HKS", {10, {1, 2, 3, 4}}, std::nullopt},
      {"unknown", {65535, {1, 2, 3, 4}}, std::nullopt},
  };
  for (const auto& c : cases) {
    // Between two RGB swatches, so that a skipped one shows as missing in its place.
    const ImportResult result = import(both({rgb(0, 0, 0, u"before"), c.swatch, rgb(0, 0, 0, u"after")}));
    std::vector<std::string> want = {"before #000000"};
    if (c.hex) want.push_back("- " + *c.hex);
    want.push_back("after #000000");
    EXPECT_EQ(described(result), want) << c.what;
  }
}

TEST(ACOImporter, SignedLabMatchesSolarizedsPublishedSRGB) {
  // Lab values and the sRGB values Solarized publishes beside them.
  const struct {
    std::int16_t l, a, b;
    const char* hex;
  } cases[] = {{1500, -1200, -1200, "#002B36"},
               {5000, 6500, 4500, "#DC322F"},
               {5000, 1500, -4500, "#6C71C4"},
               {6000, -2000, 6500, "#859900"}};
  for (const auto& c : cases) {
    const Swatch lab{7, {std::uint16_t(c.l), std::uint16_t(c.a), std::uint16_t(c.b), 0}};
    const ImportResult result = import(v1({lab}));
    ASSERT_EQ(result.importedCount, 1);
    EXPECT_LE(channelDistance(result.palette.colors[0].hex, c.hex), 1) << result.palette.colors[0].hex << " " << c.hex;
  }
}

TEST(ACOImporter, Names) {
  const auto only = [](Bytes nameBytes) {
    const Swatch black = rgb(0, 0, 0);
    return import(v1({black}) + u16(2) + u16(1) + values(black) + nameBytes).palette.colors.at(0).name;
  };
  EXPECT_EQ(only(name(u" Sky \u6F22")), " Sky \u6F22");  // no trimming
  EXPECT_EQ(only(name(u"\U0001F308")), "\U0001F308");    // a surrogate pair
  EXPECT_EQ(only(name(u"a\xD800"
                      "b")),
            "a\uFFFD"
            "b");
  EXPECT_EQ(only(name(u"")), std::nullopt);
  EXPECT_EQ(only(u32(0)), std::nullopt);                                 // not even the zero unit
  EXPECT_EQ(only(u32(2) + u16('O') + u16('K')), "OK");                   // no closing zero
  EXPECT_EQ(only(u32(4) + u16('A') + u16(0) + u16('B') + u16(0)), "A");  // up to the first zero
}

TEST(ACOImporter, ErrorDescriptions) {
  EXPECT_STREQ(ACOError(ACOError::invalidHeader).what(), "Invalid ACO file header.");
  EXPECT_STREQ(ACOError(ACOError::truncatedData).what(), "ACO file is truncated or corrupt.");
  EXPECT_EQ(ACOError(ACOError::truncatedData), ACOError(ACOError::truncatedData));
  EXPECT_FALSE(ACOError(ACOError::truncatedData) == ACOError(ACOError::invalidHeader));
}

// Real files made by other tools. The fixtures hold the small ones whose
// licence allows a copy; the rest come from the shared samples.
ImportResult load(const std::filesystem::path& path) {
  return ACOImporter::importPalette(platform::URL::fileURL(path));
}

TEST(ACOImporterSamples, Fixtures) {
  const std::filesystem::path fixtures = std::filesystem::path(VANTEL_FIXTURES_DIR) / "aco";

  const ImportResult tomorrow = load(fixtures / "tomorrow-night-eighties_v1v2.aco");
  EXPECT_EQ(tomorrow.palette.name, "tomorrow-night-eighties_v1v2");
  ASSERT_EQ(tomorrow.importedCount, 12);
  EXPECT_EQ(tomorrow.palette.colors[0].name, "Tomorrow-Nigh-Eighties-Background");  // as the file spells it
  EXPECT_EQ(tomorrow.palette.colors[0].hex, "#2D2D2D");
  EXPECT_EQ(tomorrow.palette.colors[11].name, "Tomorrow-Night-Eighties-Purple");
  EXPECT_EQ(tomorrow.palette.colors[11].hex, "#CC99CC");

  const ImportResult unnamed = load(fixtures / "synthetic_v1-only_rgb.aco");
  EXPECT_EQ(described(unnamed),
            (std::vector<std::string>{"- #758FC1", "- #E18322", "- #F5C9F7", "- #4CCFF3", "- #20CB17", "- #6784A9",
                                      "- #59BCDC", "- #53C376", "- #1F9074"}));

  // Expected values from Python's colorsys on the stored hue, saturation and brightness.
  const ImportResult hsb = load(fixtures / "synthetic_v1v2_hsb.aco");
  const std::vector<std::string> hsbWant = {"#F504F4", "#10F52A", "#7A0E1A", "#287064",
                                            "#373F34", "#060004", "#F3F8F1"};
  ASSERT_EQ(hsb.importedCount, 7);
  for (std::size_t i = 0; i < hsbWant.size(); ++i) {
    EXPECT_EQ(hsb.palette.colors[i].name, "hsb " + std::to_string(i));
    EXPECT_LE(channelDistance(hsb.palette.colors[i].hex, hsbWant[i]), 1) << i << ": " << hsb.palette.colors[i].hex;
  }
}

TEST(ACOImporterSamples, SharedSamplesWithoutFixtures) {
  const std::filesystem::path samples = std::filesystem::path(VANTEL_SHARED_DIR) / "samples" / "aco";
  VANTEL_REQUIRE_PATH(samples);

  // Open Color names each colour by its hex text; in four names of this
  // file the text and the stored value disagree (the stored values are
  // exact multiples of 257, so the reading is not at fault).
  const ImportResult open = load(samples / "open-color-1.6.3_v1v2.aco");
  EXPECT_EQ(open.palette.name, "open-color-1.6.3_v1v2");
  ASSERT_EQ(open.importedCount, 130);
  EXPECT_EQ(open.palette.colors[0].name, "Gray 00 #F8F9FA");
  EXPECT_EQ(open.palette.colors[129].name, "Orange 09 #D9480F");
  const std::map<std::string, std::string> disagreeing = {{"Blue 08 #1971C2", "#1973C2"},
                                                          {"Cyan 04 #3BE9DB", "#3BC9DB"},
                                                          {"Yellow 02 #FFED99", "#FFEC99"},
                                                          {"Orange 08 #E8590D", "#E8590C"}};
  for (const auto& color : open.palette.colors) {
    ASSERT_TRUE(color.name);
    const auto odd = disagreeing.find(*color.name);
    EXPECT_EQ(odd != disagreeing.end() ? odd->second : color.name->substr(color.name->size() - 7), color.hex);
  }

  const ImportResult chameleon = load(samples / "chameleon_v1v2.aco");
  ASSERT_EQ(chameleon.importedCount, 48);
  EXPECT_EQ(chameleon.palette.colors[0].name, "Flat Powder Blue (Light)");
  EXPECT_EQ(chameleon.palette.colors[0].hex, "#B8C9F1");
  EXPECT_EQ(chameleon.palette.colors[47].name, "Flat Plum (Dark)");
  EXPECT_EQ(chameleon.palette.colors[47].hex, "#4F2B4F");

  // The colours of clrs.cc (its black is #000000 in this file).
  const ImportResult css = load(samples / "colors-css_tfm-lookalike.aco");
  EXPECT_EQ(css.palette.name, "colors-css_tfm-lookalike");
  EXPECT_EQ(described(css),
            (std::vector<std::string>{"Navy #001F3F", "Blue #0074D9", "Aqua #7FDBFF", "Teal #39CCCC", "Olive #3D9970",
                                      "Green #2ECC40", "Lime #01FF70", "Yellow #FFDC00", "Orange #FF851B",
                                      "Red #FF4136", "Maroon #85144B", "Fuchsia #F012BE", "Purple #B10DC9",
                                      "Black #000000", "Gray #AAAAAA", "Silver #DDDDDD", "White #FFFFFF"}));

  // The copies in the fixtures read alike.
  for (const char* name : {"tomorrow-night-eighties_v1v2.aco", "synthetic_v1-only_rgb.aco", "synthetic_v1v2_hsb.aco"})
    EXPECT_EQ(described(load(samples / name)),
              described(load(std::filesystem::path(VANTEL_FIXTURES_DIR) / "aco" / name)))
        << name;
}

}  // namespace
