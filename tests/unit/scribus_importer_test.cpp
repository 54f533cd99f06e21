#include <filesystem>

#include <gtest/gtest.h>

#include "vantel/core/importers/scribus_importer.hpp"
#include "tests/support/expect_throw_with.hpp"
#include "tests/support/test_support.hpp"
#include "tests/unit/hex_near.hpp"

using namespace vantel;
using ScribusError = ScribusImporter::ScribusError;

namespace {

// "name=hex" for each colour, "=hex" for one without a name.
std::vector<std::string> summary(const ImportResult& result) {
  std::vector<std::string> out;
  for (const auto& color : result.palette.colors) out.push_back(color.name.value_or("") + "=" + color.hex);
  return out;
}

TEST(ScribusImporter, ColorsInEachFormScribusWrites) {
  const std::string file = R"(<?xml version="1.0" encoding="UTF-8"?>
<SCRIBUSCOLORS Name=" Own name ">
  <COLOR Spot="0" RGB="#ff8000" Register="0" NAME=" Leading space"/>
  <COLOR NAME="Ink" CMYK="#00ffff80"/>
  <COLOR NAME="both hex forms" CMYK="#ff000000" RGB="#123456"/>
  <COLOR NAME="space and hex" SPACE="RGB" R="1" G="2" B="3" RGB="#123456"/>
  <COLOR NAME="space broken" SPACE="RGB" R="x" G="2" B="3" RGB="#123456"/>
  <COLOR NAME="1.5 RGB" SPACE="RGB" R="255" G="127.5" B="0"/>
  <COLOR NAME="1.5 CMYK" SPACE="CMYK" C="0" M="100" Y="100" K="50"/>
  <COLOR NAME="1.5 Lab" SPACE="Lab" L="100" A="0" B="0"/>
  <COLOR NAME="" RGB="#ABCDEF"/>
  <COLOR NAME="no value"/>
  <COLOR NAME="short" RGB="#12345"/>
  <COLOR NAME="not hex" RGB="#12345G"/>
  <COLOR NAME="space without numbers" SPACE="RGB" R="1"/>
  <COLOR NAME="other space" SPACE="HSV" H="1" S="1" V="1"/>
  <GRADIENT NAME="other element" RGB="#111111"/>
  <COLOR NAME="Black &amp; White" RGB="#FFFFFF"><COLOR NAME="nested" RGB="#222222"/></COLOR>
</SCRIBUSCOLORS>)";
  const ImportResult result = ScribusImporter::importPalette(test::bytes(file), "Base");
  EXPECT_EQ(result.sourceFormat, "Scribus");
  EXPECT_EQ(result.palette.name, "Own name");
  const std::vector<std::string> expected{" Leading space=#FF8000", "Ink=#7F0000",          "both hex forms=#00FFFF",
                                          "space and hex=#010203",  "space broken=#123456", "1.5 RGB=#FF8000",
                                          "1.5 CMYK=#800000",       "1.5 Lab=#FFFFFF",      "=#ABCDEF",
                                          "Black & White=#FFFFFF"};
  ASSERT_EQ(summary(result).size(), expected.size()) << ::testing::PrintToString(summary(result));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const PaletteColor& color = result.palette.colors[i];
    EXPECT_EQ(color.name.value_or(""), expected[i].substr(0, expected[i].find('='))) << i;
    EXPECT_TRUE(test::hexNear(color.hex, expected[i].substr(expected[i].find('=') + 1))) << expected[i];
    EXPECT_EQ(color.opacity, 1.0);
  }
  EXPECT_EQ(result.importedCount, 10);

  const ImportResult few = ScribusImporter::importPalette(test::bytes(file), "Base", {.maximumColors = 2});
  EXPECT_EQ(few.palette.colors.size(), 2u);
  EXPECT_EQ(few.importedCount, 10);

  const ImportResult unnamed = ScribusImporter::importPalette(test::bytes("<SCRIBUSCOLORS Name=\"  \"/>"), "Base name");
  EXPECT_EQ(unnamed.palette.name, "Base name");
  EXPECT_TRUE(unnamed.palette.colors.empty());
}

TEST(ScribusImporter, Failures) {
  const struct {
    const char* file;
    ScribusError::Case error;
  } cases[] = {
      {"", ScribusError::invalidXML},
      {"<SCRIBUSCOLORS>", ScribusError::invalidXML},
      {"GIMP Palette\n", ScribusError::invalidXML},
      {"<?xml version=\"1.0\"?><project><COLOR NAME=\"a\" RGB=\"#000000\"/></project>", ScribusError::notScribusColors},
      {"<s:SCRIBUSCOLORS xmlns:s=\"urn:x\"/>", ScribusError::notScribusColors},
      {"<scribuscolors/>", ScribusError::notScribusColors},
  };
  for (const auto& c : cases) {
    EXPECT_THROW_WITH(ScribusImporter::importPalette(test::bytes(c.file), "x"), ScribusError,
                      [&](const ScribusError& e) { EXPECT_EQ(e.value, c.error) << c.file; });
  }
  EXPECT_STREQ(ScribusError(ScribusError::notScribusColors).what(),
               "XML file is not a Scribus swatch file (no SCRIBUSCOLORS root).");
}

TEST(ScribusImporterSamples, DebianSwatchFiles) {
  const auto samples = std::filesystem::path(VANTEL_SHARED_DIR) / "samples" / "scribus";
  VANTEL_REQUIRE_PATH(samples);
  const struct {
    const char* file;
    const char* name;
    std::size_t count;
    const char* first;
    const char* third;
  } cases[] = {
      {"scribus-data_Tango.xml", "tango", 66, " Aluminum 1=#EEEEEC", " Aluminum 3=#BABDB6"},
      {"scribus-data_Japanese_Traditional.xml", "Japanese Traditional", 467, "Black=#000000",
       "桜色 さくらいろ #fef4f4=#FEF4F4"},
      {"scribus-data_Shades_of_K.xml", "scribus-data_Shades_of_K", 103, "Black=#000000", "2 %=#FAFAFA"},
      {"scribus-data_All_Color_Kit.xml", "All Color Kit", 737, "000000=#000000", "000099=#000099"},
  };
  for (const auto& c : cases) {
    const ImportResult result = ScribusImporter::importPalette(platform::URL::fileURL((samples / c.file).string()));
    EXPECT_EQ(result.palette.name, c.name);
    ASSERT_EQ(result.palette.colors.size(), c.count) << c.file;
    const auto colors = summary(result);
    EXPECT_EQ(colors[0], c.first) << c.file;
    EXPECT_EQ(colors[2], c.third) << c.file;
  }
}

}  // namespace
