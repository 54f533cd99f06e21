#include <filesystem>

#include <gtest/gtest.h>

#include "vantel/core/documents/palette_import.hpp"
#include "vantel/core/importers/soc_importer.hpp"
#include "tests/support/test_support.hpp"

using namespace vantel;
using SOCError = SOCImporter::SOCError;

namespace {

constexpr const char* oldNamespaces =
    R"(xmlns:office="http://openoffice.org/2000/office" xmlns:draw="http://openoffice.org/2000/drawing")";
constexpr const char* oasisNamespaces =
    R"(xmlns:ooo="http://openoffice.org/2004/office" xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0")";

std::string table(std::string_view root, std::string_view namespaces, std::string_view body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + std::string(root) + " " + std::string(namespaces) + ">" +
         std::string(body) + "</" + std::string(root) + ">";
}

// "name=hex" for each colour, "=hex" for one without a name.
std::vector<std::string> summary(const ImportResult& result) {
  std::vector<std::string> out;
  for (const auto& color : result.palette.colors) out.push_back(color.name.value_or("") + "=" + color.hex);
  return out;
}

TEST(SOCImporter, ColorsOfBothGenerations) {
  const std::string body =
      R"(<!-- a comment --><draw:color draw:name="Chart 1" draw:color="#004586"/>
         <draw:color draw:name="Black &amp; White" draw:color="#ffFFff"/>
         <draw:color draw:name="" draw:color=" #123456 "/>
         <draw:color color="#0000ff" name="unprefixed"/>)";
  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"OpenOffice.org 1 namespaces", table("office:color-table", oldNamespaces, body)},
      {"OASIS drawing namespace", table("ooo:color-table", oasisNamespaces, body)},
      {"OASIS office root", table("office:color-table",
                                  "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                                  "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\"",
                                  body)},
      {"other prefixes",
       table("t:color-table",
             "xmlns:t=\"http://openoffice.org/2000/office\" xmlns:draw=\"http://openoffice.org/2000/drawing\"", body)},
  };
  for (const auto& c : cases) {
    const ImportResult result = SOCImporter::importPalette(test::bytes(c.file), "Table");
    EXPECT_EQ(result.sourceFormat, "SOC") << c.what;
    EXPECT_EQ(result.palette.name, "Table") << c.what;
    EXPECT_EQ(summary(result),
              (std::vector<std::string>{"Chart 1=#004586", "Black & White=#FFFFFF", "=#123456", "unprefixed=#0000FF"}))
        << c.what;
    EXPECT_EQ(result.importedCount, 4) << c.what;
    for (const auto& color : result.palette.colors) {
      EXPECT_EQ(color.opacity, 1.0);
      EXPECT_EQ(color.colorSpace, PaletteColorSpace::srgb);
    }
    EXPECT_FALSE(result.palette.isFavorite);
  }
}

TEST(SOCImporter, SkipsColorsWithoutAUsableValue) {
  const std::string body = R"(
      <draw:color draw:name="no value"/>
      <draw:color draw:name="short" draw:color="#12345"/>
      <draw:color draw:name="long" draw:color="#1234567"/>
      <draw:color draw:name="alpha" draw:color="#11223344"/>
      <draw:color draw:name="word" draw:color="red"/>
      <draw:color draw:name="no sign" draw:color="123456"/>
      <draw:color draw:name="not hex" draw:color="#12345G"/>
      <draw:color draw:name="three digits" draw:color="#abc"/>
      <draw:color draw:name="full-width" draw:color="#１２３４５６"/>
      <draw:gradient draw:name="other element" draw:color="#111111"/>
      <color draw:name="no namespace" draw:color="#222222"/>
      <draw:color draw:name="nested"><draw:color draw:name="inner" draw:color="#333333"/></draw:color>
      <draw:color draw:name="kept" draw:color="#444444"/>)";
  const ImportResult result =
      SOCImporter::importPalette(test::bytes(table("office:color-table", oldNamespaces, body)), "T");
  EXPECT_EQ(summary(result), (std::vector<std::string>{"kept=#444444"}));
  EXPECT_EQ(result.importedCount, 1);

  const ImportResult empty =
      SOCImporter::importPalette(test::bytes(table("office:color-table", oldNamespaces, "")), "T");
  EXPECT_EQ(empty.importedCount, 0);
}

TEST(SOCImporter, Failures) {
  const struct {
    const char* what;
    std::string file;
    SOCError::Case expected;
  } cases[] = {
      {"empty", "", SOCError::invalidXML},
      {"not XML", "GIMP Palette\nName: x\n", SOCError::invalidXML},
      {"unclosed", "<office:color-table " + std::string(oldNamespaces) + ">", SOCError::invalidXML},
      {"unbound prefix", "<office:color-table><draw:color/></office:color-table>", SOCError::invalidXML},
      {"entity declarations",
       "<!DOCTYPE t [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>" +
           table("office:color-table", oldNamespaces, "<draw:color draw:name=\"&b;\" draw:color=\"#000000\"/>"),
       SOCError::invalidXML},
      {"another list's root", table("office:gradient-table", oldNamespaces, ""), SOCError::notColorTable},
      {"root in no namespace", "<color-table/>", SOCError::notColorTable},
      {"root in the drawing namespace", table("draw:color-table", oldNamespaces, ""), SOCError::notColorTable},
      {"deep nesting",
       table("office:color-table", oldNamespaces,
             [] {
               std::string deep;
               for (int i = 0; i < 1000; ++i) deep += "<x>";
               for (int i = 0; i < 1000; ++i) deep += "</x>";
               return deep;
             }()),
       SOCError::tooLarge},
  };
  for (const auto& c : cases) {
    try {
      SOCImporter::importPalette(test::bytes(c.file), "T");
      ADD_FAILURE() << c.what << ": imported";
    } catch (const SOCError& error) {
      EXPECT_EQ(error.value, c.expected) << c.what;
    }
  }
  EXPECT_STREQ(SOCError(SOCError::invalidXML).what(), "SOC file is not readable XML.");
  EXPECT_STREQ(SOCError(SOCError::notColorTable).what(), "SOC file is not a LibreOffice color table.");
  EXPECT_STREQ(SOCError(SOCError::tooLarge).what(), "SOC file is too large to read.");
}

TEST(SOCImporter, ImportByExtension) {
  test::TemporaryFolder folder;
  const std::string path = folder.file("Brand Colours.old.SOC");
  test::writeText(path,
                  table("office:color-table", oldNamespaces, "<draw:color draw:name=\"a\" draw:color=\"#010203\"/>"));
  const ImportResult result = PaletteFileService::import(platform::URL::fileURL(path));
  EXPECT_EQ(result.sourceFormat, "SOC");
  EXPECT_EQ(result.palette.name, "Brand Colours.old");
  EXPECT_EQ(summary(result), (std::vector<std::string>{"a=#010203"}));
  EXPECT_TRUE(PaletteFileService::canImport("soc"));
}

struct Sample {
  const char* file;
  std::int64_t count;
  std::vector<std::string> firstSecondLast;
};

void checkSample(const std::filesystem::path& path, const Sample& sample) {
  const ImportResult result = SOCImporter::importPalette(platform::URL::fileURL(path.string()));
  EXPECT_EQ(result.palette.name, path.stem().string());
  ASSERT_EQ(result.importedCount, sample.count) << sample.file;
  const auto all = summary(result);
  EXPECT_EQ((std::vector<std::string>{all[0], all[1], all.back()}), sample.firstSecondLast) << sample.file;
}

TEST(SOCImporterSamples, RealFiles) {
  const Sample fixtures[] = {
      {"libreoffice_chart-palettes.soc", 12, {"Chart 1=#004586", "Chart 2=#FF420E", "Chart 12=#0084D1"}},
      {"libreoffice_libreoffice.soc",
       32,
       {"Green 0=#106802", "Green 1 (LibreOffice Main Color)=#18A303", "White=#FFFFFF"}},
  };
  for (const Sample& sample : fixtures)
    checkSample(std::filesystem::path(VANTEL_FIXTURES_DIR) / "soc" / sample.file, sample);
}

TEST(SOCImporterSamples, SharedSamplesWithoutFixtures) {
  const std::filesystem::path samples = std::filesystem::path(VANTEL_SHARED_DIR) / "samples" / "soc";
  VANTEL_REQUIRE_PATH(samples);
  const Sample others[] = {
      {"libreoffice_compatibility.soc", 15, {"Yellow=#FFFF00", "Bright Green=#00FF00", "Black=#000000"}},
      {"libreoffice_html.soc", 139, {"White=#FFFFFF", "Snow=#FFFAFA", "RebeccaPurple=#663399"}},
      {"libreoffice_material.soc", 228, {"Gray=#9E9E9E", "Gray 50=#FAFAFA", "Blue Gray A400=#FFFFFF"}},
      {"libreoffice_standard.soc", 120, {"Black=#000000", "Dark Gray 4=#111111", "Dark Lime 4=#342A06"}},
  };
  for (const Sample& sample : others) checkSample(samples / sample.file, sample);
}

}  // namespace
