#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>

#include <gtest/gtest.h>

#include "vantel/core/importers/ase_importer.hpp"
#include "vantel/core/importers/internal/ase_color_block.hpp"
#include "vantel/platform/foundation/cocoa_error.hpp"
#include "vantel/platform/foundation/file_io.hpp"
#include "tests/support/byte_builders.hpp"
#include "tests/support/test_support.hpp"

using namespace vantel;
using ASEError = ASEImporter::ASEError;

namespace {

// Byte builders for small swatch-exchange files.
using namespace test::binary;

Bytes header(std::uint32_t blockCount) { return ascii("ASEF") + u16(1) + u16(0) + u32(blockCount); }
Bytes block(std::uint16_t type, const Bytes& body) { return u16(type) + u32(std::uint32_t(body.size())) + body; }

// A colour entry body: name (UTF-16 units), zero unit, model, components, a type field.
Bytes entryBody(std::u16string_view name, std::string_view model, std::initializer_list<float> components) {
  Bytes body = u16(std::uint16_t(name.size() + 1));
  for (const char16_t unit : name) body += u16(unit);
  body += u16(0) + ascii(model);
  for (const float c : components) body += f32(c);
  return body + u16(2);
}
Bytes entry(std::u16string_view name, std::string_view model, std::initializer_list<float> components) {
  return block(1, entryBody(name, model, components));
}

ImportResult import(const Bytes& bytes) { return ASEImporter::importPalette(bytes, "Test"); }
ImportResult importWithLab(const Bytes& bytes) {
  return ASEImporter::importPalette(bytes, "Test", ImportOptions{.convertLab = true});
}

// The largest difference of one channel between two hex texts.
int channelDistance(const std::string& a, const std::string& b) {
  int most = 0;
  for (int channel = 0; channel < 3; ++channel)
    most = std::max(most, std::abs(std::stoi(a.substr(1 + 2 * channel, 2), nullptr, 16) -
                                   std::stoi(b.substr(1 + 2 * channel, 2), nullptr, 16)));
  return most;
}

TEST(ASEImporter, WorkedExample) {
  const Bytes file = {0x41, 0x53, 0x45, 0x46, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,
                      0x00, 0x1C, 0x00, 0x04, 0x00, 0x52, 0x00, 0x65, 0x00, 0x64, 0x00, 0x00, 0x52, 0x47, 0x42, 0x20,
                      0x3F, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02};
  ASSERT_EQ(file.size(), 46u);
  test::TemporaryFolder folder;
  const std::string path = folder.file("Warm.ase");
  test::writeText(path, test::text(file));
  const ImportResult result = ASEImporter::importPalette(platform::URL::fileURL(path));
  EXPECT_EQ(result.palette.name, "Warm");
  EXPECT_EQ(result.sourceFormat, "ASE");
  EXPECT_EQ(result.importedCount, 1);
  ASSERT_EQ(result.palette.colors.size(), 1u);
  const PaletteColor& red = result.palette.colors[0];
  EXPECT_EQ(red.name, "Red");
  EXPECT_EQ(red.hex, "#FF0000");
  EXPECT_EQ(red.opacity, 1.0);
  EXPECT_EQ(red.colorSpace, PaletteColorSpace::srgb);
  EXPECT_FALSE(result.palette.isFavorite);
}

TEST(ASEImporter, SourceNameDropsOnlyTheLastExtensionAndReadErrorsPass) {
  test::TemporaryFolder folder;
  const std::string path = folder.file("Brand Colours.old.ase");
  test::writeText(path, test::text(header(0)));
  EXPECT_EQ(ASEImporter::importPalette(platform::URL::fileURL(path)).palette.name, "Brand Colours.old");
  try {
    ASEImporter::importPalette(platform::URL::fileURL(folder.file("missing.ase")));
    FAIL();
  } catch (const platform::CocoaError& error) {
    EXPECT_EQ(error.code, platform::CocoaError::fileReadNoSuchFile);
  }
}

TEST(ASEImporter, EdgeCases) {
  const struct {
    const char* what;
    Bytes file;
    std::optional<ASEError::Case> error;
    std::vector<std::string> hexes;  // of the colours read, in order
  } cases[] = {
      {"11 bytes", Bytes(ascii("ASEF") + u16(1) + u16(0) + Bytes{0, 0, 0}), ASEError::truncatedData, {}},
      {"empty", {}, ASEError::truncatedData, {}},
      {"lower-case signature", ascii("asef") + u16(1) + u16(0) + u32(0), ASEError::invalidHeader, {}},
      {"non-ASCII signature", Bytes{0xC1, 'S', 'E', 'F'} + u16(1) + u16(0) + u32(0), ASEError::invalidHeader, {}},
      {"no blocks", header(0) + Bytes{1, 2, 3, 4, 5}, std::nullopt, {}},
      {"count 2, one block", header(2) + entry(u"A", "RGB ", {1, 0, 0}), std::nullopt, {"#FF0000"}},
      {"count 1, second block damaged",
       header(1) + entry(u"A", "RGB ", {1, 0, 0}) + Bytes{0xFF, 0xFF, 0xFF},
       std::nullopt,
       {"#FF0000"}},
      {"3 stray bytes", header(2) + entry(u"A", "RGB ", {1, 0, 0}) + Bytes{0, 1, 0}, ASEError::truncatedData, {}},
      {"body past the end", header(1) + u16(1) + u32(100) + Bytes(10, 0), ASEError::truncatedData, {}},
      {"body length near 2^32", header(1) + u16(1) + u32(0xFFFFFFFF) + Bytes(10, 0), ASEError::truncatedData, {}},
      {"block count near 2^32", header(0xFFFFFFFF) + entry(u"A", "Gray", {0.5}), std::nullopt, {"#808080"}},
      {"LAB skipped",
       header(2) + entry(u"L", "LAB ", {50, 10, 10}) + entry(u"B", "RGB ", {0, 0, 1}),
       std::nullopt,
       {"#0000FF"}},
      {"gray", header(1) + entry(u"G", "Gray", {0.5}), std::nullopt, {"#808080"}},
      {"CMYK",
       header(3) + entry(u"R", "CMYK", {0, 1, 1, 0}) + entry(u"K", "CMYK", {0, 0, 0, 1}) +
           entry(u"W", "CMYK", {0, 0, 0, 0}),
       std::nullopt,
       {"#FF0000", "#000000", "#FFFFFF"}},
      {"RGB clamps", header(1) + entry(u"C", "RGB ", {1.5f, -0.2f, 0.5f}), std::nullopt, {"#FF0080"}},
      {"groups",
       header(4) + block(0xC001, u16(2) + u16('G') + u16(0)) + entry(u"In", "RGB ", {0, 1, 0}) + block(0xC002, {}) +
           entry(u"Out", "RGB ", {0, 0, 1}),
       std::nullopt,
       {"#00FF00", "#0000FF"}},
      {"lower-case rgb", header(1) + entry(u"x", "rgb ", {1, 0, 0}), std::nullopt, {}},
      {"model with a tab", header(1) + entry(u"x", "\tRGB", {1, 0, 0}), std::nullopt, {"#FF0000"}},
      {"non-ASCII model", header(1) + entry(u"x", "RG\xC2\xA0", {1, 0, 0}), std::nullopt, {}},
      {"unterminated name", header(1) + block(1, u16(3) + u16('a') + u16('b')), std::nullopt, {}},
      {"no model", header(1) + block(1, u16(1) + u16(0) + ascii("RG")), std::nullopt, {}},
      {"too few components", header(1) + block(1, u16(1) + u16(0) + ascii("RGB ") + f32(1) + f32(1)), std::nullopt, {}},
      {"not finite",
       header(3) + entry(u"n", "RGB ", {std::numeric_limits<float>::quiet_NaN(), 0, 0}) +
           entry(u"i", "Gray", {std::numeric_limits<float>::infinity()}) + entry(u"ok", "RGB ", {0, 0, 0}),
       std::nullopt,
       {"#000000"}},
      {"255 times it beyond 64 bits",
       header(2) + entry(u"big", "RGB ", {3.4e38f, 0, 0}) + entry(u"CMYK big", "CMYK", {-3e38f, 0, 0, -3e38f}),
       std::nullopt,
       {}},
  };
  for (const auto& c : cases) {
    try {
      const ImportResult result = import(c.file);
      EXPECT_FALSE(c.error) << c.what << ": imported";
      std::vector<std::string> hexes;
      for (const auto& color : result.palette.colors) hexes.push_back(color.hex);
      EXPECT_EQ(hexes, c.hexes) << c.what;
      EXPECT_EQ(result.importedCount, static_cast<std::int64_t>(c.hexes.size())) << c.what;
    } catch (const ASEError& error) {
      ASSERT_TRUE(c.error) << c.what << ": " << error.what();
      EXPECT_EQ(error.value, *c.error) << c.what;
    }
  }
}

// What the flat list of colours cannot show is counted, for the command
// line to say: the groups the colours stood in, and colour entries after the
// blocks the header declares.
TEST(ASEImporter, CountsGroupsAndEntriesPastTheDeclaredCount) {
  const Bytes groupA = block(0xC001, u16(2) + u16('A') + u16(0));
  const Bytes groupB = block(0xC001, u16(2) + u16('B') + u16(0));
  const Bytes end = block(0xC002, {});
  const Bytes red = entry(u"r", "RGB ", {1, 0, 0});
  const struct {
    const char* what;
    Bytes file;
    std::int64_t colors, groups, grouped, past;
  } cases[] = {
      {"no groups", header(2) + red + red, 2, 0, 0, 0},
      {"two groups and one outside", header(8) + groupA + red + red + end + groupB + red + end + red, 4, 2, 3, 0},
      {"a group without colours is none", header(3) + groupA + end + red, 1, 0, 0, 0},
      {"all past a count of 0", header(0) + groupA + red + red + end, 0, 0, 0, 2},
      {"one past a count of 1", header(1) + red + red, 1, 0, 0, 1},
  };
  for (const auto& c : cases) {
    const ImportResult result = import(c.file);
    EXPECT_EQ(result.importedCount, c.colors) << c.what;
    EXPECT_EQ(result.groupCount, c.groups) << c.what;
    EXPECT_EQ(result.groupedCount, c.grouped) << c.what;
    EXPECT_EQ(result.entriesPastDeclaredCount, c.past) << c.what;
  }
}

TEST(ASEImporter, ErrorDescriptions) {
  EXPECT_STREQ(ASEError(ASEError::invalidHeader).what(), "Invalid ASE file header.");
  EXPECT_STREQ(ASEError(ASEError::unsupportedBlock).what(), "Unsupported ASE block type.");
  EXPECT_STREQ(ASEError(ASEError::truncatedData).what(), "ASE file is truncated or corrupt.");
  EXPECT_EQ(ASEError(ASEError::truncatedData), ASEError(ASEError::truncatedData));
}

TEST(ASEImporter, Names) {
  const auto named = ASEImporter::parseColorBlock(entryBody(u" Sky \u6F22", "RGB ", {0, 0, 0}));
  ASSERT_TRUE(named);
  EXPECT_EQ(named->name, " Sky \u6F22");  // no trimming
  const auto unnamed = ASEImporter::parseColorBlock(entryBody(u"", "RGB ", {0, 0, 0}));
  ASSERT_TRUE(unnamed);
  EXPECT_FALSE(unnamed->name);
  // An unpaired surrogate decodes as the replacement character.
  const auto broken =
      ASEImporter::parseColorBlock(entryBody(u"a\xD800"
                                             "b",
                                             "RGB ", {0, 0, 0}));
  ASSERT_TRUE(broken);
  EXPECT_EQ(broken->name,
            "a\uFFFD"
            "b");
  // The declared length says where the model starts; a zero unit inside
  // the name only ends what is shown.
  const auto zeroInside = ASEImporter::parseColorBlock(entryBody(std::u16string_view(u"ab\0cd", 5), "RGB ", {1, 0, 0}));
  ASSERT_TRUE(zeroInside);
  EXPECT_EQ(zeroInside->name, "ab");
  EXPECT_EQ(zeroInside->hex, "#FF0000");
  const auto zeroFirst = ASEImporter::parseColorBlock(entryBody(std::u16string_view(u"\0x", 2), "Gray", {0}));
  ASSERT_TRUE(zeroFirst);
  EXPECT_FALSE(zeroFirst->name);
  // A body that ends right after the two-byte name length.
  EXPECT_FALSE(ASEImporter::parseColorBlock(u16(0)));
  EXPECT_FALSE(ASEImporter::parseColorBlock({}));
}

TEST(ASEImporter, LabEntriesWithTheOption) {
  const Bytes file = header(6) + entry(u"White", "LAB ", {1, 0, 0}) + entry(u"", "LAB ", {0.5f, 0, 0}) +
                     entry(u"R", "RGB ", {1, 0, 0}) + entry(u"Black", "LAB ", {0, 0, 0}) +
                     entry(u"NaN", "LAB ", {std::numeric_limits<float>::quiet_NaN(), 0, 0}) +
                     block(1, entryBody(u"short", "LAB ", {0.5f, 0}));
  EXPECT_EQ(import(file).importedCount, 1);  // the plain import keeps skipping them
  const ImportResult result = importWithLab(file);
  std::vector<std::string> colors;
  for (const auto& color : result.palette.colors) colors.push_back(color.name.value_or("-") + " " + color.hex);
  // L is stored from 0 to 1: a neutral L 50 is sRGB 119, not near black.
  EXPECT_EQ(colors, (std::vector<std::string>{"White #FFFFFF", "- #777777", "R #FF0000", "Black #000000"}));
  EXPECT_EQ(result.importedCount, 4);
  for (const auto& color : result.palette.colors) {
    EXPECT_EQ(color.opacity, 1.0);
    EXPECT_EQ(color.colorSpace, PaletteColorSpace::srgb);
  }
}

// Real files made by other tools, copied into the fixtures.
ImportResult fixture(const char* name) {
  return ASEImporter::importPalette(platform::URL::fileURL(std::string(VANTEL_FIXTURES_DIR) + "/ase/" + name));
}

TEST(ASEImporterSamples, RealFiles) {
  const ImportResult mixed = fixture("mixed-models_rgb-cmyk-lab-gray.ase");
  EXPECT_EQ(mixed.palette.name, "mixed-models_rgb-cmyk-lab-gray");
  ASSERT_EQ(mixed.importedCount, 6);  // the LAB entry is skipped
  // The writer named each colour by its own hex text.
  for (const auto& color : mixed.palette.colors) {
    if (color.name != "CYMK") {
      EXPECT_EQ("#" + *color.name, color.hex);
    }
  }
  EXPECT_EQ(mixed.palette.colors[4].hex, "#570293");

  const ImportResult illustrator = fixture("illustrator-default_rgb-gray-cmyk.ase");
  EXPECT_EQ(illustrator.importedCount, 122);
  EXPECT_EQ(illustrator.palette.colors[0].name, "RGB Red");
  EXPECT_EQ(illustrator.palette.colors[7].name, "10% Gray");
  EXPECT_EQ(illustrator.palette.colors[7].hex, "#E5E5E5");
  EXPECT_EQ(illustrator.palette.colors.back().name, "Darker Warm Brown");
  EXPECT_EQ(illustrator.palette.colors.back().hex, "#4D2600");

  const ImportResult dic = fixture("dic-japanese_cjk-names_group.ase");
  EXPECT_EQ(dic.importedCount, 300);
  EXPECT_EQ(dic.palette.colors[0].name, "DIC-N701 \u7EA2\u6885\u8272 (Light Red)");
  EXPECT_EQ(dic.palette.colors[0].hex, "#F88A94");

  const ImportResult herbs = fixture("herbs-and-spice_unnamed-colors.ase");
  ASSERT_EQ(herbs.importedCount, 5);
  for (const auto& color : herbs.palette.colors) EXPECT_FALSE(color.name);
  EXPECT_EQ(herbs.palette.colors[0].hex, "#5A1F00");

  const ImportResult sampler = fixture("sampler_rgb-gray_group.ase");
  std::vector<std::string> names;
  for (const auto& color : sampler.palette.colors) names.push_back(*color.name + " " + color.hex);
  EXPECT_EQ(names, (std::vector<std::string>{"White #FFFFFF", "lablab #C80032", "mauve #FFF4BF", "grey #F1F1F1",
                                             "orange #F1A321"}));

  // Its one counted block is a group whose length spans the entries.
  EXPECT_EQ(fixture("odd_aurora_group-length-spans-children.ase").importedCount, 0);

  try {
    fixture("not-ase_aseprite-sprite.ase");
    FAIL();
  } catch (const ASEError& error) {
    EXPECT_EQ(error.value, ASEError::invalidHeader);
  }
}

TEST(ASEImporterSamples, SolarizedLabMatchesItsPublishedSRGB) {
  // The sRGB values Solarized publishes beside its Lab values (README of
  // altercation/solarized, "The Values").
  const std::map<std::string, std::string> published = {
      {"base03", "#002B36"}, {"base02", "#073642"}, {"base01", "#586E75"}, {"base00", "#657B83"},
      {"base0", "#839496"},  {"base1", "#93A1A1"},  {"base2", "#EEE8D5"},  {"base3", "#FDF6E3"},
      {"yellow", "#B58900"}, {"orange", "#CB4B16"}, {"red", "#DC322F"},    {"magenta", "#D33682"},
      {"violet", "#6C71C4"}, {"blue", "#268BD2"},   {"cyan", "#2AA198"},   {"green", "#859900"}};
  // The file's entries in order, by the published names.
  const std::vector<std::string> order = {"base03", "base02", "base01", "base00", "base0",   "base1",  "base2",
                                          "base3",  "yellow", "orange", "red",    "magenta", "violet", "blue",
                                          "cyan",   "green",  "base03", "base02", "base01",  "base0",  "base1",
                                          "base3",  "base2",  "base1",  "base00", "base01"};
  const auto path = std::string(VANTEL_FIXTURES_DIR) + "/ase/solarized_lab_4groups.ase";
  const ImportResult result = ASEImporter::importPalette(platform::readFile(platform::URL::fileURL(path)), "solarized",
                                                         ImportOptions{.convertLab = true});
  ASSERT_EQ(result.importedCount, 26);
  EXPECT_EQ(result.palette.colors[0].name, "Base 03");
  EXPECT_EQ(result.palette.colors[8].name, "Solarized Yellow");
  EXPECT_EQ(result.palette.colors[25].name, "Base 01 (emphasis)");
  for (std::size_t i = 0; i < order.size(); ++i) {
    const std::string& want = published.at(order[i]);
    EXPECT_LE(channelDistance(result.palette.colors[i].hex, want), 1)
        << *result.palette.colors[i].name << ": " << result.palette.colors[i].hex << " vs " << want;
  }
}

TEST(ASEImporterSamples, PantoneShowsEveryEntryWithTheOption) {
  const auto path = std::string(VANTEL_FIXTURES_DIR) + "/ase/pantone-spot_lab-cmyk_groups.ase";
  const platform::Data data = platform::readFile(platform::URL::fileURL(path));
  EXPECT_EQ(ASEImporter::importPalette(data, "pantone").importedCount, 2);
  const ImportResult result = ASEImporter::importPalette(data, "pantone", ImportOptions{.convertLab = true});
  ASSERT_EQ(result.importedCount, 112);
  // The two CMYK entries come first, then the LAB ones in file order.
  EXPECT_EQ(result.palette.colors[0].name, "White");
  EXPECT_EQ(result.palette.colors[1].hex, "#000000");
  EXPECT_EQ(result.palette.colors[2].name, "PANTONE 290 U");
  for (const auto& color : result.palette.colors) EXPECT_TRUE(color.name) << color.hex;
}

TEST(ASEImporterSamples, SharedSamplesWithoutFixtures) {
  const std::filesystem::path samples = std::filesystem::path(VANTEL_SHARED_DIR) / "samples" / "ase";
  VANTEL_REQUIRE_PATH(samples);
  auto load = [&](const char* name) {
    return ASEImporter::importPalette(platform::URL::fileURL((samples / name).string()));
  };
  EXPECT_EQ(load("pantone-spot_lab-cmyk_groups.ase").importedCount, 2);  // 110 LAB entries skipped
  EXPECT_EQ(load("solarized_lab_4groups.ase").importedCount, 0);
  const ImportResult ibm = load("ibm-colors_rgb_24groups.ase");
  EXPECT_EQ(ibm.importedCount, 204);
  EXPECT_EQ(ibm.palette.colors[0].name, "ultramarine 1");
  EXPECT_EQ(ibm.palette.colors[0].hex, "#E7E9F7");
  const ImportResult base16 = load("base16_rgb_nogroups.ase");
  EXPECT_EQ(base16.importedCount, 16);
  EXPECT_EQ(base16.palette.colors[15].name, "BASE 0F");
  EXPECT_EQ(base16.palette.colors[15].hex, "#8F5536");
}

}  // namespace
