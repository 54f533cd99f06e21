#include <filesystem>

#include <gtest/gtest.h>

#include "vantel/core/documents/palette_import.hpp"
#include "vantel/core/importers/procreate_importer.hpp"
#include "vantel/platform/foundation/decoding_error.hpp"
#include "tests/unit/hex_near.hpp"
#include "tests/unit/test_profiles.hpp"
#include "tests/support/test_support.hpp"
#include "tests/unit/zip_writer.hpp"

using namespace vantel;
using ProcreateError = ProcreateImporter::ProcreateError;
using test::ZipEntry;

namespace {

platform::Data swatches(const std::string& json) { return test::zipArchive({{"Swatches.json", test::bytes(json)}}); }

ImportResult import(const std::string& json) { return ProcreateImporter::importPalette(swatches(json), "Base"); }

std::string hsb(double h, double s, double b, std::string more = "") {
  return "{\"hue\":" + std::to_string(h) + ",\"saturation\":" + std::to_string(s) +
         ",\"brightness\":" + std::to_string(b) + more + "}";
}

std::string base64(const platform::Data& bytes) {
  static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::uint32_t n =
        bytes[i] << 16 | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) | (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += alphabet[n >> 18];
    out += alphabet[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? alphabet[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? alphabet[n & 63] : '=';
    if (i % 57 == 54) out += "\\r\\n";  // Apple's encoder breaks lines at 76 characters
  }
  return out;
}

TEST(ProcreateImporter, SwatchesFromHueSaturationAndBrightness) {
  const struct {
    const char* what;
    std::string swatch;
    std::string hex;
    double opacity;
  } cases[] = {
      {"red", hsb(0, 1, 1), "#FF0000", 1},
      {"green", hsb(1.0 / 3, 1, 1), "#00FF00", 1},
      {"blue", hsb(2.0 / 3, 1, 1), "#0000FF", 1},
      {"hue 1 is red", hsb(1, 1, 1), "#FF0000", 1},
      {"hue wraps", hsb(1.5, 1, 1), "#00FFFF", 1},
      {"negative hue wraps", hsb(-0.25, 1, 1), "#8000FF", 1},
      {"between sectors", hsb(0.1, 0.5, 0.8), "#CCA366", 1},
      {"grey", hsb(0.7, 0, 0.5), "#808080", 1},
      {"black", hsb(0.3, 1, 0), "#000000", 1},
      {"saturation and brightness clamp", hsb(0, 2, 1.5), "#FF0000", 1},
      {"alpha is the opacity", hsb(0, 0, 1, ",\"alpha\":0.25"), "#FFFFFF", 0.25},
      {"alpha clamps", hsb(0, 0, 1, ",\"alpha\":3"), "#FFFFFF", 1},
      {"integers", "{\"hue\":0,\"saturation\":1,\"brightness\":1,\"alpha\":1}", "#FF0000", 1},
  };
  std::string json = "{\"name\":\"Cases\",\"swatches\":[null";
  for (const auto& c : cases) json += "," + c.swatch + ",null";
  const ImportResult result = import(json + "]}");
  EXPECT_EQ(result.sourceFormat, "Procreate");
  EXPECT_EQ(result.palette.name, "Cases");
  ASSERT_EQ(result.importedCount, static_cast<std::int64_t>(std::size(cases)));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const PaletteColor& color = result.palette.colors[i];
    EXPECT_TRUE(test::hexNear(color.hex, cases[i].hex)) << cases[i].what;
    EXPECT_EQ(color.opacity, cases[i].opacity) << cases[i].what;
    EXPECT_EQ(color.colorSpace, PaletteColorSpace::srgb);
    EXPECT_FALSE(color.name);
  }
}

TEST(ProcreateImporter, UnusableSlotsAreSkipped) {
  const ImportResult result = import("{\"swatches\":[" + hsb(0, 1, 1) +
                                     R"(,{"saturation":1,"brightness":1},{"hue":"0","saturation":1,"brightness":1},
                                        {"hue":0,"saturation":1,"brightness":1,"alpha":"1"},
                                        {"hue":0,"saturation":null,"brightness":1},
                                        1,"red",[0,1,1],true,{},)" +
                                     hsb(2.0 / 3, 1, 1) + "]}");
  ASSERT_EQ(result.importedCount, 2);
  EXPECT_EQ(result.palette.colors[0].hex, "#FF0000");
  EXPECT_EQ(result.palette.colors[1].hex, "#0000FF");
}

TEST(ProcreateImporter, RootsAndNames) {
  const struct {
    const char* what;
    std::string json;
    std::string name;
    std::int64_t count;
  } cases[] = {
      {"object", "{\"name\":\"Own\",\"swatches\":[" + hsb(0, 1, 1) + "]}", "Own", 1},
      {"array: the first palette",
       "[{\"name\":\"First\",\"swatches\":[" + hsb(0, 1, 1) + "]},{\"name\":\"Second\",\"swatches\":[]}]", "First", 1},
      {"trimmed", "{\"name\":\"\\u00A0 Trimmed \\n\",\"swatches\":[]}", "Trimmed", 0},
      {"blank name", "{\"name\":\"  \",\"swatches\":[]}", "Base", 0},
      {"no name", "{\"swatches\":[]}", "Base", 0},
      {"null name", "{\"name\":null,\"swatches\":[]}", "Base", 0},
      {"name not text", "{\"name\":7,\"swatches\":[]}", "Base", 0},
      {"byte-order mark", "\xEF\xBB\xBF{\"name\":\"BOM\",\"swatches\":[]}", "BOM", 0},
  };
  for (const auto& c : cases) {
    const ImportResult result = import(c.json);
    EXPECT_EQ(result.palette.name, c.name) << c.what;
    EXPECT_EQ(result.importedCount, c.count) << c.what;
  }
}

TEST(ProcreateImporter, EmbeddedProfiles) {
  // Procreate 5 names each swatch's profile by a hash into "colorProfiles".
  const std::string json =
      R"({"swatches":[)" + hsb(0, 0, 0.25, R"(,"colorProfile":"linear")") + "," +
      hsb(0, 0, 0.25, R"(,"colorProfile":"unlisted")") + "," + hsb(0, 0, 0.25, R"(,"colorProfile":"broken")") + "," +
      hsb(0, 0, 0.25, R"(,"colorProfile":"not base64")") + "," + hsb(0, 0, 0.25, R"(,"colorProfile":7)") + "," +
      hsb(0, 0, 0.25, ",\"alpha\":0.5,\"colorProfile\":\"linear\"") +
      R"(],"colorProfiles":[{"colorSpace":0,"hash":"linear","iccData":")" + base64(test::linearSRGBProfile()) +
      R"("},{"hash":"broken","iccData":"AAAA"},{"hash":"not base64","iccData":"%%%%"},{"hash":7}]})";
  const ImportResult result = import(json);
  std::vector<std::string> hexes;
  for (const auto& color : result.palette.colors) hexes.push_back(color.hex);
  ASSERT_EQ(hexes.size(), 5u);  // the swatch whose profile is a number is unusable
  EXPECT_TRUE(test::hexNear(hexes[0], "#898989"));
  EXPECT_EQ(hexes[1], "#404040");
  EXPECT_EQ(hexes[2], "#404040");
  EXPECT_EQ(hexes[3], "#404040");
  EXPECT_TRUE(test::hexNear(hexes[4], "#898989"));
  EXPECT_EQ(result.palette.colors[4].opacity, 0.5);
  EXPECT_EQ(result.palette.colors[0].colorSpace, PaletteColorSpace::srgb);
}

TEST(ProcreateImporter, Failures) {
  std::vector<ZipEntry> many{{"Swatches.json", test::bytes("{\"swatches\":[]}")}};
  for (int i = 0; i < 5000; ++i) many.push_back({std::to_string(i), {}, 0});
  std::string slots = "{\"swatches\":[null";
  for (int i = 0; i < 70000; ++i) slots += ",null";
  const struct {
    const char* what;
    platform::Data file;
    ProcreateError::Case expected;
  } cases[] = {
      {"empty", {}, ProcreateError::invalidArchive},
      {"JSON outside a zip", test::bytes("{\"swatches\":[]}"), ProcreateError::invalidArchive},
      {"no Swatches.json", test::zipArchive({{"swatches.json", test::bytes("{\"swatches\":[]}")}}),
       ProcreateError::missingSwatches},
      {"a number", swatches("3"), ProcreateError::invalidPalette},
      {"a text", swatches("\"palette\""), ProcreateError::invalidPalette},
      {"an empty array", swatches("[]"), ProcreateError::invalidPalette},
      {"an array starting with null", swatches("[null,{\"swatches\":[]}]"), ProcreateError::invalidPalette},
      {"no swatches", swatches("{\"name\":\"x\"}"), ProcreateError::invalidPalette},
      {"swatches not a list", swatches("{\"swatches\":{}}"), ProcreateError::invalidPalette},
      {"null swatches", swatches("{\"swatches\":null}"), ProcreateError::invalidPalette},
      {"zip bomb",
       test::zipArchive(
           {ZipEntry("Swatches.json", test::bytes("{\"swatches\":[]}" + std::string(8 << 20, ' '))).claimingSize(100)}),
       ProcreateError::tooLarge},
      {"many entries", test::zipArchive(many), ProcreateError::tooLarge},
      {"70,000 slots", swatches(slots + "]}"), ProcreateError::tooLarge},
  };
  for (const auto& c : cases) {
    try {
      ProcreateImporter::importPalette(c.file, "T");
      ADD_FAILURE() << c.what << ": imported";
    } catch (const ProcreateError& error) {
      EXPECT_EQ(error.value, c.expected) << c.what << ": " << error.what();
    }
  }
  // Text that is no JSON fails as the JSON reader fails.
  for (const char* text : {"", "{\"swatches\":[", "GIMP Palette", "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["}) {
    try {
      ProcreateImporter::importPalette(swatches(text), "T");
      ADD_FAILURE() << text << ": imported";
    } catch (const platform::DecodingError& error) {
      EXPECT_EQ(error.kind, platform::DecodingError::Kind::dataCorrupted) << text;
    }
  }
  EXPECT_STREQ(ProcreateError(ProcreateError::invalidArchive).what(),
               "Procreate swatches file is not a readable zip archive.");
  EXPECT_STREQ(ProcreateError(ProcreateError::missingSwatches).what(), "Procreate swatches file has no Swatches.json.");
  EXPECT_STREQ(ProcreateError(ProcreateError::invalidPalette).what(), "Procreate swatches file holds no palette.");
  EXPECT_STREQ(ProcreateError(ProcreateError::tooLarge).what(), "Procreate swatches file is too large to read.");
}

struct Sample {
  const char* file;
  const char* name;
  std::vector<std::string> hexes;  // published or computed from the stored HSB
};

void checkSample(const std::filesystem::path& path, const Sample& sample) {
  const ImportResult result = PaletteFileService::import(platform::URL::fileURL(path.string()));
  EXPECT_EQ(result.sourceFormat, "Procreate");
  EXPECT_EQ(result.palette.name, sample.name) << sample.file;
  ASSERT_EQ(result.importedCount, static_cast<std::int64_t>(sample.hexes.size())) << sample.file;
  for (std::size_t i = 0; i < sample.hexes.size(); ++i) {
    EXPECT_TRUE(test::hexNear(result.palette.colors[i].hex, sample.hexes[i])) << sample.file << " " << i;
    EXPECT_EQ(result.palette.colors[i].opacity, 1.0);
  }
}

// Catppuccin publishes the hex texts of its colours.
const Sample frappe{"catppuccin-frappe_script-written.swatches",
                    "Catppuccin Frappe",
                    {"#F2D5CF", "#EEBEBE", "#F4B8E4", "#CA9EE6", "#E78284", "#EA999C", "#EF9F76", "#E5C890", "#A6D189",
                     "#81C8BE", "#99D1DB", "#85C1DC", "#8CAAEE", "#BABBF1", "#C6D0F5", "#B5BFE2", "#A5ADCE", "#949CBB",
                     "#838BA7", "#737994", "#626880", "#51576D", "#414559", "#303446", "#292C3C", "#232634"}};
const Sample latte{
    "catppuccin-latte_script-written.swatches", "Catppuccin Latte", {"#DC8A78", "#DD7878", "#EA76CB", "#8839EF",
                                                                     "#D20F39", "#E64553", "#FE640B", "#DF8E1D",
                                                                     "#40A02B", "#179299", "#04A5E5", "#209FB5",
                                                                     "#1E66F5", "#7287FD", "#4C4F69", "#5C5F77",
                                                                     "#6C6F85", "#7C7F93", "#8C8FA1", "#9CA0B0",
                                                                     "#ACB0BE", "#BCC0CC", "#CCD0DA", "#E6E9EF",
                                                                     "#EFF1F5", "#DCE0E8"}};  // mantle before base here
const Sample modern{
    "procreate-swatches_modern-and-fresh_array-root.swatches",
    "Modern & Fresh",
    {"#F89DA5", "#F03663", "#E2EE4C", "#72D4B5", "#4FF5C7", "#DF1992", "#5AA191", "#FCD5AA", "#533861", "#FF840D",
     "#FF9ECF", "#01CFF6", "#7C66F6", "#E4FCBE", "#1B0130", "#FFDDF8", "#0142FF", "#223448", "#C3776A", "#9377A8",
     "#773D70", "#FF6831", "#F661FB", "#F06EAA", "#D7FA1A", "#B60354", "#D95177", "#2AF599", "#FF9B6B", "#34F276"}};
// 28 of 30 slots empty, a trailing space in the name, Procreate 5's sRGB profile.
const Sample mypalette{"procreate-swatches_mypalette_procreate5-28-empty-slots.swatches",
                       "Jaka\u015B Sa\u0142atkowa Bonanza",
                       {"#AC9046", "#AC4684"}};
const Sample retro{
    "procreate-swatches_retro-and-vintage_array-root.swatches",
    "Retro & Vintage",
    {"#FED295", "#5D9B84", "#DE8043", "#41354D", "#D6D1CA", "#D8D5BB", "#CFBE8C", "#EBE5D8", "#DE5241", "#2F4661",
     "#FFCC20", "#85CEC3", "#EE3D37", "#492B2D", "#73A1B0", "#86806E", "#F37D59", "#3D3542", "#F3CDA9", "#EE5A2E",
     "#774837", "#557479", "#F5E5D4", "#FACA78", "#68626E", "#68C7C1", "#FB7C85", "#397D7A", "#CBCA94", "#AD5F51"}};

TEST(ProcreateImporterSamples, RealFiles) {
  for (const Sample* sample : {&frappe, &modern, &mypalette})
    checkSample(std::filesystem::path(VANTEL_FIXTURES_DIR) / "procreate" / sample->file, *sample);
}

TEST(ProcreateImporterSamples, SharedSamplesWithoutFixtures) {
  const std::filesystem::path samples = std::filesystem::path(VANTEL_SHARED_DIR) / "samples" / "swatches";
  VANTEL_REQUIRE_PATH(samples);
  for (const Sample* sample : {&latte, &retro}) checkSample(samples / sample->file, *sample);
}

}  // namespace
