#include <filesystem>

#include <gtest/gtest.h>

#include "vantel/core/documents/palette_import.hpp"
#include "vantel/core/importers/kpl_importer.hpp"
#include "tests/support/expect_throw_with.hpp"
#include "tests/unit/hex_near.hpp"
#include "tests/unit/test_profiles.hpp"
#include "tests/support/test_support.hpp"
#include "tests/unit/zip_writer.hpp"

using namespace vantel;
using KPLError = KPLImporter::KPLError;
using test::ZipEntry;

namespace {

platform::Data kpl(const std::string& colorSet, std::vector<ZipEntry> more = {}) {
  std::vector<ZipEntry> entries{{"mimetype", test::bytes("krita/x-colorset"), 0},
                                {"colorset.xml", test::bytes(colorSet)}};
  for (ZipEntry& entry : more) entries.push_back(std::move(entry));
  return test::zipArchive(entries);
}

std::string entry(std::string_view name, std::string_view definition, std::optional<std::pair<int, int>> rowColumn) {
  std::string out = "<ColorSetEntry spot=\"false\" bitdepth=\"U8\" id=\"x\" name=\"" + std::string(name) + "\">" +
                    std::string(definition);
  if (rowColumn)
    out += "<Position row=\"" + std::to_string(rowColumn->first) + "\" column=\"" + std::to_string(rowColumn->second) +
           "\"/>";
  return out + "</ColorSetEntry>";
}

std::string srgb(double r, double g, double b) {
  return "<sRGB r=\"" + std::to_string(r) + "\" g=\"" + std::to_string(g) + "\" b=\"" + std::to_string(b) + "\"/>";
}

std::vector<std::string> names(const ImportResult& result) {
  std::vector<std::string> out;
  for (const auto& color : result.palette.colors) out.push_back(color.name.value_or(""));
  return out;
}

std::vector<std::string> hexes(const ImportResult& result) {
  std::vector<std::string> out;
  for (const auto& color : result.palette.colors) out.push_back(color.hex);
  return out;
}

TEST(KPLImporter, RootSwatchesThenGroupsEachInGridOrder) {
  const std::string colorSet =
      "<ColorSet name=\"Ordered\" version=\"1.0\" columns=\"3\" rows=\"2\">" +
      entry("r1c0", srgb(0, 0, 0), std::pair{1, 0}) + entry("unplaced", srgb(0, 0, 0), std::nullopt) +
      entry("r0c2", srgb(0, 0, 0), std::pair{0, 2}) + "<Group name=\"Later\" rows=\"1\">" +
      entry("g0c1", srgb(0, 0, 0), std::pair{0, 1}) + entry("g0c0", srgb(0, 0, 0), std::pair{0, 0}) + "</Group>" +
      entry("r0c0", srgb(0, 0, 0), std::pair{0, 0}) + entry("r10c0", srgb(0, 0, 0), std::pair{10, 0}) +
      "<Group name=\"Empty\"/><Group name=\"Last\">" + entry("h", srgb(0, 0, 0), std::pair{0, 0}) + "</Group>" +
      entry("same place, later", srgb(0, 0, 0), std::pair{0, 0}) + "</ColorSet>";
  const ImportResult result = KPLImporter::importPalette(kpl(colorSet), "Base");
  EXPECT_EQ(result.sourceFormat, "KPL");
  EXPECT_EQ(result.palette.name, "Ordered");
  const std::vector<std::string> all{"r0c0", "same place, later", "r0c2", "r1c0", "r10c0", "unplaced", "g0c0", "g0c1",
                                     "h"};
  EXPECT_EQ(names(result), all);
  EXPECT_EQ(result.importedCount, 9);

  // The colour set inflates to no more than a file read with the same options.
  const std::size_t size = colorSet.size();
  EXPECT_EQ(KPLImporter::importPalette(kpl(colorSet), "Base", ImportOptions{.maximumBytes = size}).importedCount, 9);
  EXPECT_THROW_WITH(KPLImporter::importPalette(kpl(colorSet), "Base", ImportOptions{.maximumBytes = size - 1}),
                    KPLError, [](const KPLError& error) { EXPECT_EQ(error.value, KPLError::tooLarge); });

  // A picture keeps the first in that order, across groups, and counts all.
  for (std::size_t kept = 0; kept <= all.size(); ++kept) {
    const ImportResult some = KPLImporter::importPalette(kpl(colorSet), "Base", ImportOptions{.maximumColors = kept});
    EXPECT_EQ(names(some), std::vector<std::string>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(kept)));
    EXPECT_EQ(some.importedCount, 9);
  }
}

TEST(KPLImporter, ColorModels) {
  const std::string definitions[][2] = {
      {"sRGB", srgb(1, 0.5, 0)},
      {"RGB, Krita's sRGB", "<RGB space=\"sRGB-elle-V2-srgbtrc.icc\" r=\"0.25\" g=\"0.5\" b=\"1\"/>"},
      {"RGB, no profile", "<RGB r=\"0.25\" g=\"0.5\" b=\"1\"/>"},
      {"RGB, a profile the archive lacks", "<RGB space=\"Missing.icc\" r=\"0.25\" g=\"0.5\" b=\"1\"/>"},
      {"RGB, embedded linear", "<RGB space=\"sRGB-elle-V2-g10.icc\" r=\"0.25\" g=\"1\" b=\"0\"/>"},
      {"RGB, embedded under another file name", "<RGB space=\"Linear sRGB\" r=\"0.25\" g=\"1\" b=\"0\"/>"},
      {"RGB, damaged profile", "<RGB space=\"broken.icc\" r=\"0.25\" g=\"0.5\" b=\"1\"/>"},
      {"RGB, out of range", "<RGB r=\"1.5\" g=\"-0.2\" b=\"1e-3\"/>"},
      {"CMYK", "<CMYK space=\"Chemical proof\" c=\"0\" m=\"1\" y=\"1\" k=\"0.5\"/>"},
      {"Lab of sRGB red", "<Lab space=\"Lab identity built-in\" L=\"54.29\" a=\"80.81\" b=\"69.89\"/>"},
      {"Lab white", "<Lab space=\"Lab identity built-in\" L=\"100\" a=\"0\" b=\"0\"/>"},
      {"Lab black", "<Lab L=\"0\" a=\"0\" b=\"0\"/>"},
      // older Krita: L 0..1 for 0..100, a and b 0..1 for -128..127
      {"older Lab of sRGB red", "<Lab L=\"0.5429\" a=\"0.818863\" b=\"0.776039\"/>"},
      {"older Lab grey", "<Lab L=\"0.5\" a=\"0.501961\" b=\"0.501961\"/>"},
      {"Gray", "<Gray space=\"Gray-D50-elle-V2-srgbtrc.icc\" g=\"0.5\"/>"},
      {"XYZ of the D50 white", "<XYZ space=\"XYZ identity built-in\" x=\"0.9642\" y=\"1\" z=\"0.8249\"/>"},
      {"XYZ of sRGB red", "<XYZ x=\"0.4361\" y=\"0.2225\" z=\"0.0139\"/>"},
      {"YCbCr is skipped", "<YCbCr Y=\"0.2\" Cb=\"0.2\" Cr=\"0.2\"/>"},
      {"after an unread definition", "<YCbCr Y=\"0.2\" Cb=\"0.2\" Cr=\"0.2\"/>" + srgb(0, 0, 1)},
      {"missing channel", "<sRGB r=\"1\" g=\"1\"/>"},
      {"not a number", "<sRGB r=\"1\" g=\"nan\" b=\"1\"/>"},
      {"infinite", "<sRGB r=\"1\" g=\"inf\" b=\"1\"/>"},
      {"comma decimal", "<sRGB r=\"1\" g=\"0,5\" b=\"1\"/>"},
      {"no definition", ""},
  };
  std::string colorSet = "<ColorSet>";
  for (std::size_t i = 0; i < std::size(definitions); ++i)
    colorSet += entry(definitions[i][0], definitions[i][1], std::pair{0, static_cast<int>(i)});
  // Krita writes floating-point CMYK as 0..100, and Lab always as L 0..100.
  std::string floatingPoint = entry("F32 CMYK", "<CMYK c=\"0\" m=\"100\" y=\"100\" k=\"50\"/>", std::pair{1, 0}) +
                              entry("F32 Lab", "<Lab L=\"0.5\" a=\"0.5\" b=\"0.5\"/>", std::pair{1, 1});
  for (std::size_t at; (at = floatingPoint.find("\"U8\"")) != std::string::npos;)
    floatingPoint.replace(at, 4, "\"F32\"");
  colorSet += floatingPoint + "</ColorSet>";
  const ImportResult result = KPLImporter::importPalette(
      kpl(colorSet, {{"sRGB-elle-V2-g10.icc", test::linearSRGBProfile()},
                     {"linear.icc", test::linearSRGBProfile()},
                     {"broken.icc", test::bytes("not a profile")},
                     {"profiles.xml", test::bytes("<Profiles><Profile name=\"Linear sRGB\" filename=\"linear.icc\" "
                                                  "colorModelId=\"RGBA\"/></Profiles>")}}),
      "Models");
  EXPECT_EQ(result.palette.name, "Models");
  const std::pair<std::string, std::string> expected[] = {
      {"sRGB", "#FF8000"},
      {"RGB, Krita's sRGB", "#4080FF"},
      {"RGB, no profile", "#4080FF"},
      {"RGB, a profile the archive lacks", "#4080FF"},
      {"RGB, embedded linear", "#89FF00"},  // linear 0.25 is sRGB 0.537
      {"RGB, embedded under another file name", "#89FF00"},
      {"RGB, damaged profile", "#4080FF"},
      {"RGB, out of range", "#FF0000"},
      {"CMYK", "#800000"},
      {"Lab of sRGB red", "#FF0000"},
      {"Lab white", "#FFFFFF"},
      {"Lab black", "#000000"},
      {"older Lab of sRGB red", "#FF0000"},
      {"older Lab grey", "#777777"},
      {"Gray", "#808080"},
      {"XYZ of the D50 white", "#FFFFFF"},
      {"XYZ of sRGB red", "#FF0000"},
      {"after an unread definition", "#0000FF"},
      {"F32 CMYK", "#800000"},
      {"F32 Lab", "#040101"},  // L 0.5 of 100, not the older form's mid grey
  };
  ASSERT_EQ(result.palette.colors.size(), std::size(expected)) << ::testing::PrintToString(names(result));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const PaletteColor& color = result.palette.colors[i];
    EXPECT_EQ(color.name, expected[i].first);
    EXPECT_TRUE(test::hexNear(color.hex, expected[i].second)) << expected[i].first;
    EXPECT_EQ(color.opacity, 1.0);
    EXPECT_EQ(color.colorSpace, PaletteColorSpace::srgb);
  }
}

// A loaded profile keeps its bytes, so the profiles of one set are read
// up to 4 MiB in all: one that does not fit is sRGB, as a missing one is,
// and spends what was left.
TEST(KPLImporter, EmbeddedProfilesShareOneBound) {
  platform::Data large = test::linearSRGBProfile();
  large.resize(std::size_t{3} << 20);  // Little CMS reads a profile's declared size, not what follows
  const std::string colorSet = "<ColorSet>" + entry("first", R"(<RGB space="a.icc" r="0.25" g="1" b="0"/>)", {}) +
                               entry("second", R"(<RGB space="b.icc" r="0.25" g="1" b="0"/>)", {}) +
                               entry("small", R"(<RGB space="c.icc" r="0.25" g="1" b="0"/>)", {}) + "</ColorSet>";
  const ImportResult result = KPLImporter::importPalette(
      kpl(colorSet, {{"a.icc", large}, {"b.icc", large}, {"c.icc", test::linearSRGBProfile()}}), "Base");
  EXPECT_EQ(hexes(result), (std::vector<std::string>{"#89FF00", "#40FF00", "#40FF00"}));
}

TEST(KPLImporter, NamesAndTheSpellingOfTheRoot) {
  const std::string swatch = entry("", srgb(0, 0, 0), std::pair{0, 0});
  EXPECT_EQ(
      KPLImporter::importPalette(kpl("<ColorSet name=\"  Own  \">" + swatch + "</ColorSet>"), "Base").palette.name,
      "Own");
  EXPECT_EQ(KPLImporter::importPalette(kpl("<ColorSet name=\" \">" + swatch + "</ColorSet>"), "Base").palette.name,
            "Base");
  const ImportResult documented = KPLImporter::importPalette(kpl("<Colorset>" + swatch + "</Colorset>"), "Base");
  EXPECT_EQ(documented.palette.name, "Base");
  ASSERT_EQ(documented.importedCount, 1);
  EXPECT_FALSE(documented.palette.colors[0].name);  // an empty name is none
}

TEST(KPLImporter, Failures) {
  const std::string valid = "<ColorSet>" + entry("a", srgb(0, 0, 0), std::pair{0, 0}) + "</ColorSet>";
  std::vector<ZipEntry> many;
  for (int i = 0; i < 5000; ++i) many.push_back({"p" + std::to_string(i) + ".icc", {}, 0});
  platform::Data damaged = kpl(valid);
  // The deflated colour set follows the stored mimetype and its own local header.
  damaged[30 + 8 + 16 + 30 + 12 + 2] ^= 0x55;
  const struct {
    const char* what;
    platform::Data file;
    KPLError::Case expected;
  } cases[] = {
      {"empty", {}, KPLError::invalidArchive},
      {"a colour set outside a zip", test::bytes(valid), KPLError::invalidArchive},
      {"damaged entry", damaged, KPLError::invalidArchive},
      {"no colour set", test::zipArchive({{"mimetype", test::bytes("krita/x-colorset"), 0}}),
       KPLError::missingColorSet},
      {"colour set in a folder", test::zipArchive({{"palette/colorset.xml", test::bytes(valid)}}),
       KPLError::missingColorSet},
      {"not XML", kpl("GIMP Palette"), KPLError::invalidXML},
      {"entity declarations", kpl("<!DOCTYPE ColorSet [<!ENTITY e \"e\">]>" + valid), KPLError::invalidXML},
      {"another root", kpl("<Profiles/>"), KPLError::notColorSet},
      {"zip bomb",
       test::zipArchive(
           {ZipEntry("colorset.xml", test::bytes("<ColorSet>" + std::string(40 << 20, ' ') + "</ColorSet>"))
                .claimingSize(1000)}),
       KPLError::tooLarge},
      {"many entries", kpl(valid, many), KPLError::tooLarge},
      {"deep nesting", kpl([] {
         std::string deep = "<ColorSet>";
         for (int i = 0; i < 1000; ++i) deep += "<Group>";
         for (int i = 0; i < 1000; ++i) deep += "</Group>";
         return deep + "</ColorSet>";
       }()),
       KPLError::tooLarge},
  };
  for (const auto& c : cases) {
    try {
      KPLImporter::importPalette(c.file, "T");
      ADD_FAILURE() << c.what << ": imported";
    } catch (const KPLError& error) {
      EXPECT_EQ(error.value, c.expected) << c.what << ": " << error.what();
    }
  }
  EXPECT_STREQ(KPLError(KPLError::invalidArchive).what(), "KPL file is not a readable zip archive.");
  EXPECT_STREQ(KPLError(KPLError::missingColorSet).what(), "KPL file has no colorset.xml.");
  EXPECT_STREQ(KPLError(KPLError::invalidXML).what(), "KPL color set is not readable XML.");
  EXPECT_STREQ(KPLError(KPLError::notColorSet).what(), "KPL color set has no ColorSet root.");
  EXPECT_STREQ(KPLError(KPLError::tooLarge).what(), "KPL file is too large to read.");
}

ImportResult fixture(const char* name) {
  return PaletteFileService::import(platform::URL::fileURL(std::string(VANTEL_FIXTURES_DIR) + "/kpl/" + name));
}

TEST(KPLImporterSamples, RealFiles) {
  // Written by Krita: the entries are stored column by column.
  const ImportResult catppuccin = fixture("catppuccin-v0.1.3_krita-written.kpl");
  EXPECT_EQ(catppuccin.sourceFormat, "KPL");
  EXPECT_EQ(catppuccin.palette.name, "Catppuccin");
  EXPECT_EQ(catppuccin.importedCount, 22);
  EXPECT_EQ(
      hexes(catppuccin),
      (std::vector<std::string>{"#15121C", "#1B1923", "#1E1E28", "#332E41", "#575268", "#6E6C7E", "#988BA2", "#C3BAC6",
                                "#DADAE8", "#C9CBFF", "#F5E0DC", "#F2CECF", "#E5B4E2", "#C6AAE8", "#E49CB3", "#E38C8F",
                                "#F9C096", "#EBDDAA", "#B1E3AD", "#BEE4ED", "#A4B9EF", "#92D2E8"}));
  EXPECT_EQ(names(catppuccin)[0], "Color 1");
  EXPECT_EQ(names(catppuccin)[10], "Color 22");
  EXPECT_EQ(names(catppuccin)[11], "Color 10");

  const ImportResult shuffled = fixture("synthetic_grouped-shuffled.kpl");
  EXPECT_EQ(shuffled.palette.name, "Grouped Shuffled");
  EXPECT_EQ(names(shuffled), (std::vector<std::string>{"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9", "g0",
                                                       "g1", "g2", "g3", "g4"}));
  EXPECT_EQ(shuffled.palette.colors[0].hex, "#473917");
  EXPECT_EQ(shuffled.palette.colors[14].hex, "#35F581");
}

}  // namespace
