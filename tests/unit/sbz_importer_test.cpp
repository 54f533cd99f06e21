#include <filesystem>

#include <gtest/gtest.h>

#include "vantel/core/importers/sbz_importer.hpp"
#include "tests/support/expect_throw_with.hpp"
#include "tests/support/test_support.hpp"
#include "tests/unit/hex_near.hpp"
#include "tests/unit/zip_writer.hpp"

using namespace vantel;
using SBZError = SBZImporter::SBZError;

namespace {

constexpr const char* namespaces = R"(xmlns:dc="http://purl.org/dc/elements/1.1/")";

platform::Data sbz(const std::string& book) {
  return test::zipArchive({{"swatchbook.xml", test::bytes("<?xml version=\"1.0\"?>\n" + book)}});
}

std::string material(std::string_view metadata, std::string_view values) {
  return "<color usage=\"spot\"><metadata>" + std::string(metadata) + "</metadata>" + std::string(values) + "</color>";
}

std::vector<std::string> summary(const ImportResult& result) {
  std::vector<std::string> out;
  for (const auto& color : result.palette.colors) out.push_back(color.name.value_or("") + "=" + color.hex);
  return out;
}

TEST(SBZImporter, MaterialsInTheBooksOrder) {
  const std::string book =
      std::string("<SwatchBook version=\"0.7\" ") + namespaces +
      "><metadata><dc:title> Book </dc:title></metadata><materials>" +
      material("<dc:identifier>rgb</dc:identifier>", "<values model=\"RGB\">1 0.5 0</values>") +
      material("<dc:title> Titled </dc:title><dc:identifier>srgb</dc:identifier>",
               "<values model=\"sRGB\">\n 0 0 1 \n</values>") +
      material("<dc:identifier>lab</dc:identifier>", "<values model=\"Lab\">100 0 0</values>") +
      material("<dc:identifier>cmyk</dc:identifier>", "<values model=\"CMYK\">0 1 1 0.5</values>") +
      material("<dc:identifier>first usable</dc:identifier>",
               "<values model=\"HSV\">0 1 1</values><values model=\"sRGB\">0 1 0</values>"
               "<values model=\"sRGB\">1 1 1</values>") +
      material("<dc:identifier>unconverted</dc:identifier>", "<values model=\"YIQ\">0.5 0 0</values>") +
      material("<dc:identifier>\n cmy \n</dc:identifier>", "<values model=\"CMY\">0 0.5 1</values>") +
      material("<dc:identifier>short</dc:identifier>", "<values model=\"sRGB\">1 1</values>") +
      material("<dc:identifier>not numbers</dc:identifier>", "<values model=\"sRGB\">1 x 1</values>") +
      material("<dc:identifier>never shown</dc:identifier>", "<values model=\"sRGB\">1 1 1</values>") +
      "</materials><book>"
      "<swatch material=\"srgb\"/><group><metadata><dc:title>G</dc:title></metadata>"
      "<swatch material=\"cmyk\"/><group><swatch material=\"lab\"/></group></group><break/>"
      "<swatch material=\"rgb\"/><swatch material=\"missing\"/><swatch material=\"unconverted\"/>"
      "<swatch material=\"short\"/><swatch material=\"not numbers\"/><swatch material=\"first usable\"/>"
      "<swatch material=\"rgb\"/><swatch material=\" cmy\"/></book></SwatchBook>";
  const ImportResult result = SBZImporter::importPalette(sbz(book), "Base");
  EXPECT_EQ(result.sourceFormat, "SwatchBooker");
  EXPECT_EQ(result.palette.name, "Book");
  EXPECT_EQ(summary(result), (std::vector<std::string>{"Titled=#0000FF", "cmyk=#800000", "lab=#FFFFFF", "rgb=#FF8000",
                                                       "first usable=#00FF00", "rgb=#FF8000", "cmy=#FF8000"}));
  EXPECT_EQ(result.importedCount, 7);
  EXPECT_EQ(SBZImporter::importPalette(sbz(book), "Base", {.maximumColors = 1}).palette.colors.size(), 1u);

  // Without a book every material shows, in the materials' order.
  const std::string bookless = std::string("<SwatchBook ") + namespaces + "><materials>" +
                               material("<dc:identifier>a</dc:identifier>", "<values model=\"sRGB\">1 0 0</values>") +
                               material("", "<values model=\"sRGB\">0 1 0</values>") + "</materials></SwatchBook>";
  const ImportResult all = SBZImporter::importPalette(sbz(bookless), "Base");
  EXPECT_EQ(all.palette.name, "Base");
  EXPECT_EQ(summary(all), (std::vector<std::string>{"a=#FF0000", "=#00FF00"}));
}

TEST(SBZImporter, Failures) {
  const struct {
    const char* what;
    platform::Data file;
    SBZError::Case error;
  } cases[] = {
      {"empty", {}, SBZError::invalidArchive},
      {"not a zip", test::bytes("<SwatchBook/>"), SBZError::invalidArchive},
      {"no book", test::zipArchive({{"colorset.xml", test::bytes("<ColorSet/>")}}), SBZError::missingSwatchBook},
      {"broken XML", sbz("<SwatchBook>"), SBZError::invalidXML},
      {"other root", sbz("<ColorSet/>"), SBZError::notSwatchBook},
  };
  for (const auto& c : cases) {
    EXPECT_THROW_WITH(SBZImporter::importPalette(c.file, "x"), SBZError,
                      [&](const SBZError& e) { EXPECT_EQ(e.value, c.error) << c.what; });
  }
  // The book is inflated no further than the import's byte bound.
  const std::string large = "<SwatchBook>" + std::string(4096, ' ') + "</SwatchBook>";
  EXPECT_THROW_WITH(SBZImporter::importPalette(sbz(large), "x", {.maximumBytes = 1024}), SBZError,
                    [](const SBZError& e) { EXPECT_EQ(e.value, SBZError::tooLarge); });
}

TEST(SBZImporterSamples, RealAndSyntheticBooks) {
  const auto samples = std::filesystem::path(VANTEL_SHARED_DIR) / "samples" / "sbz";
  VANTEL_REQUIRE_PATH(samples);
  const ImportResult ral =
      SBZImporter::importPalette(platform::URL::fileURL((samples / "scribus-data_Wikipedia_RAL_Classic.sbz").string()));
  EXPECT_EQ(ral.palette.name, "Wikipedia RAL CLASSIC");
  ASSERT_EQ(ral.palette.colors.size(), 213u);
  EXPECT_EQ(ral.palette.colors[0].name, "RAL 1000 Grünbeige");  // trimmed
  EXPECT_TRUE(test::hexNear(ral.palette.colors[0].hex, "#C9BB88")) << ral.palette.colors[0].hex;

  const ImportResult synthetic =
      SBZImporter::importPalette(platform::URL::fileURL((samples / "synthetic_models-groups.sbz").string()));
  EXPECT_EQ(synthetic.palette.name, "Synthetic Book");
  const auto colors = summary(synthetic);
  ASSERT_EQ(colors.size(), 11u);
  EXPECT_EQ(colors[0], "M3=#EF7D57");
  EXPECT_EQ(colors[1], "Swatch 1=#5D275D");
  EXPECT_EQ(colors[3], "M0=#1A1C2C");
  EXPECT_EQ(colors[9], "Process cyan=#00FFFF");
  EXPECT_EQ(synthetic.palette.colors[8].name, "Lab red");
  // sRGB red's Lab under D65, read as the D50 the format stores
  EXPECT_TRUE(test::hexNear(synthetic.palette.colors[8].hex, "#FA0007")) << synthetic.palette.colors[8].hex;
  EXPECT_EQ(synthetic.palette.colors[10].name, "Lab first");  // its Lab values come before its sRGB ones
  EXPECT_NE(synthetic.palette.colors[10].hex, "#0000FF");
}

}  // namespace
