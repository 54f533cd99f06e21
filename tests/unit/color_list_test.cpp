#include <filesystem>
#include <random>

#include <gtest/gtest.h>

#include "vantel/core/color/platform_color_bridge.hpp"
#include "vantel/core/importers/clr_importer.hpp"
#include "vantel/platform/appkit/color_list.hpp"
#include "vantel/platform/foundation/file_io.hpp"
#include "vantel/platform/foundation/json_reader.hpp"
#include "test_support.hpp"

using namespace vantel;
using platform::ColorList;
using CLRError = CLRImporter::CLRError;

namespace {

const std::filesystem::path fixtures = std::filesystem::path(VANTEL_FIXTURES_DIR) / "clr";
const std::filesystem::path samples = std::filesystem::path(VANTEL_SHARED_DIR) / "samples" / "clr";

ImportResult importFile(const std::filesystem::path& path) {
  return CLRImporter::importPalette(platform::URL::fileURL(path.string()));
}

TEST(ColorList, FixturesOpenWithTheirKeysInFileOrder) {
  const struct {
    const char* file;
    std::size_t count;
    const char* firstKey;
    const char* lastKey;
    const char* firstHex;
  } cases[] = {
      {"ts_apple-ios_calibrated-rgb.clr", 8, "Red", "Pink", "#FF3B30"},
      {"ts_traditional-japanese_utf8-keys.clr", 465, "\u685C\u8272  \u3055\u304F\u3089\u3044\u308D", nullptr,
       "#FEF4F4"},
      {"ts_ibm-colors_device-rgb.clr", 202, "ultramarine 1", "warm-white 4", "#E7E9F7"},
      {"ts_namethatcolor_2014_1566-colors.clr", 1566, "Black", "White", "#000000"},
      {"keyed_swiftgen_rgb-srgb-white-alpha.clr", 5, "ArticleTitle", "theme_cyan", nullptr},
      {"keyed_rswift_display-p3_icc-as-nsdata.clr", 2, "Red", "Green", nullptr},
      {"keyed_rswift_srgb_exponent-notation.clr", 2, "blue", "teal", "#0432FF"},
      {"keyed_dic-japanese_utf16-keys_icc-only.clr", 300, "DIC-N701 \u7EA2\u6885\u8272 (Light Red)",
       "DIC-N1000 \u6D53\u8272 (Dark Grayish Red)", "#F88A94"},
  };
  for (const auto& c : cases) {
    const auto list = ColorList::open("Given", (fixtures / c.file).string());
    ASSERT_TRUE(list) << c.file;
    EXPECT_EQ(list->name(), "Given");
    ASSERT_EQ(list->allKeys().size(), c.count) << c.file;
    EXPECT_EQ(list->allKeys().front(), c.firstKey) << c.file;
    if (c.lastKey) {
      EXPECT_EQ(list->allKeys().back(), c.lastKey) << c.file;
    }
    for (const auto& key : list->allKeys()) ASSERT_TRUE(list->colorWithKey(key)) << c.file << " " << key;
    EXPECT_FALSE(list->colorWithKey("no such key"));
    const ImportResult result = importFile(fixtures / c.file);
    EXPECT_EQ(result.importedCount, static_cast<std::int64_t>(c.count));
    if (c.firstHex) {
      EXPECT_EQ(result.palette.colors.front().hex, c.firstHex) << c.file;
    }
  }
}

TEST(ColorList, ColoursKeepTheirSpacesAndAlpha) {
  const ImportResult swiftgen = importFile(fixtures / "keyed_swiftgen_rgb-srgb-white-alpha.clr");
  ASSERT_EQ(swiftgen.palette.colors.size(), 5u);
  const auto& colors = swiftgen.palette.colors;
  EXPECT_EQ(colors[0].colorSpace, PaletteColorSpace::genericRGB);  // NSRGB only
  EXPECT_EQ(colors[2].colorSpace, PaletteColorSpace::srgb);        // sRGB custom space
  EXPECT_EQ(colors[3].name, "private");                            // calibrated white 1.0 at alpha 0.8
  EXPECT_EQ(colors[3].hex, "#FFFFFF");
  EXPECT_NEAR(colors[3].opacity, 0.8, 1e-7);
  // Two keys share one colour object.
  EXPECT_EQ(colors[4].hex, colors[2].hex);
  EXPECT_NE(colors[4].id, colors[2].id);

  const ImportResult p3 = importFile(fixtures / "keyed_rswift_display-p3_icc-as-nsdata.clr");
  for (const auto& color : p3.palette.colors) EXPECT_EQ(color.colorSpace, PaletteColorSpace::displayP3);
  EXPECT_EQ(p3.palette.colors[1].hex, "#00FF00");

  // Device RGB is tagged generic RGB; its numbers read as sRGB.
  const ImportResult device = importFile(fixtures / "ts_ibm-colors_device-rgb.clr");
  EXPECT_EQ(device.palette.colors[0].colorSpace, PaletteColorSpace::genericRGB);

  // Adobe RGB (1998) given only by its profile is converted through it.
  const ImportResult dic = importFile(fixtures / "keyed_dic-japanese_utf16-keys_icc-only.clr");
  EXPECT_EQ(dic.palette.colors[10].colorSpace, PaletteColorSpace::srgb);
  EXPECT_EQ(dic.palette.colors[0].colorSpace, PaletteColorSpace::genericRGB);
}

TEST(ColorList, NotAColourList) {
  for (const auto& path : {fixtures / "not-clr_junk-4-bytes.clr", samples / "not-clr_ida-pro-text-theme.clr",
                           fixtures / "missing.clr", fixtures}) {
    if (!std::filesystem::exists(path.parent_path())) continue;
    EXPECT_FALSE(ColorList::open("x", path.string())) << path;
    try {
      importFile(path);
      ADD_FAILURE() << path;
    } catch (const CLRError& error) {
      EXPECT_EQ(error.value, CLRError::loadFailed);
      EXPECT_STREQ(error.what(), "Could not load CLR color list.");
    }
  }
}

TEST(CLRImporter, EdgeCases) {
  const auto colour = [](double r, double g, double b) { return platform::Color::colorWithRed(r, g, b, 1); };
  const ColorList rgb("List", {{"Red", colour(1, 0, 0)}, {"Green", colour(0, 1, 0)}, {"Blue", colour(0, 0, 1)}});
  const ImportResult three = CLRImporter::importPalette(rgb, "Primaries");
  EXPECT_EQ(three.sourceFormat, "CLR");
  EXPECT_EQ(three.importedCount, 3);
  EXPECT_EQ(three.palette.name, "Primaries");
  ASSERT_EQ(three.palette.colors.size(), 3u);
  EXPECT_EQ(three.palette.colors[0].name, "Red");
  EXPECT_EQ(three.palette.colors[1].name, "Green");
  EXPECT_EQ(three.palette.colors[2].hex, "#0000FF");

  EXPECT_EQ(CLRImporter::importPalette(rgb, "").palette.name, "List");
  EXPECT_EQ(CLRImporter::importPalette(ColorList(std::nullopt, {{"a", colour(0, 0, 0)}}), "").palette.name, "Imported");

  const ImportResult missing =
      CLRImporter::importPalette(ColorList("L", {{"a", colour(0, 0, 0)}, {"b", std::nullopt}}), "L");
  EXPECT_EQ(missing.importedCount, 1);
  EXPECT_EQ(CLRImporter::importPalette(ColorList("L", {{"b", std::nullopt}}), "L").importedCount, 0);

  const ImportResult emptyKey = CLRImporter::importPalette(ColorList("L", {{"", colour(0, 0, 0)}}), "L");
  EXPECT_EQ(emptyKey.palette.colors.at(0).name, "");

  try {
    CLRImporter::importPalette(ColorList("L", {}), "L");
    FAIL();
  } catch (const CLRError& error) {
    EXPECT_EQ(error.value, CLRError::emptyList);
    EXPECT_STREQ(error.what(), "Color list contains no colors.");
  }
  EXPECT_NE(std::hash<CLRError>{}(CLRError(CLRError::loadFailed)),
            std::hash<CLRError>{}(CLRError(CLRError::emptyList)));

  test::TemporaryFolder folder;
  std::filesystem::copy_file(fixtures / "ts_apple-ios_calibrated-rgb.clr", folder.file("Studio Greys.clr"));
  EXPECT_EQ(importFile(folder.file("Studio Greys.clr")).palette.name, "Studio Greys");
}

// Every cut and many flipped bytes either open or fail; none may crash,
// hang or read outside the data (the sanitizer build checks the last).
TEST(ColorList, DamagedFilesOpenOrFail) {
  std::mt19937 random(20261220);
  for (const auto& entry : std::filesystem::directory_iterator(fixtures)) {
    const platform::Data original = platform::readFile(platform::URL::fileURL(entry.path().string()));
    const std::size_t step = original.size() <= 4096 ? 1 : original.size() / 500;
    for (std::size_t length = 0; length < original.size(); length += step) {
      const platform::Data cut(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(length));
      (void)ColorList::fromData("x", cut);
    }
    const std::size_t flips = std::min<std::size_t>(original.size(), 600);
    for (std::size_t i = 0; i < flips; ++i) {
      platform::Data flipped = original;
      const std::size_t at = original.size() <= 600 ? i : random() % original.size();
      flipped[at] ^= static_cast<std::uint8_t>(1u << (random() % 8));
      (void)ColorList::fromData("x", flipped);
    }
  }
}

// A binary property list of `count` arrays, each holding the next one (the
// last one holding `lastReference`, when given): deep nesting, or a cycle.
platform::Data nestedArrays(std::uint32_t count, std::optional<std::uint32_t> lastReference) {
  platform::Data bytes{'b', 'p', 'l', 'i', 's', 't', '0', '0'};
  std::vector<std::uint32_t> offsets;
  auto be32 = [&](std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(v >> shift));
  };
  for (std::uint32_t i = 0; i < count; ++i) {
    offsets.push_back(static_cast<std::uint32_t>(bytes.size()));
    const bool last = i + 1 == count;
    if (last && !lastReference) {
      bytes.push_back(0xA0);
      continue;
    }
    bytes.push_back(0xA1);
    be32(last ? *lastReference : i + 1);
  }
  const auto table = static_cast<std::uint32_t>(bytes.size());
  for (const std::uint32_t offset : offsets) be32(offset);
  bytes.insert(bytes.end(), {0, 0, 0, 0, 0, 0, 4, 4});
  for (const std::uint64_t v : {std::uint64_t{count}, std::uint64_t{0}, std::uint64_t{table}})
    for (int shift = 56; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(v >> shift));
  return bytes;
}

// A typedstream list of one key whose colour is a named colour, whose
// fallback colour is a named colour, `levels` deep.
platform::Data nestedNamedColours(int levels) {
  platform::Data d{4, 11, 's', 't', 'r', 'e', 'a', 'm', 't', 'y', 'p', 'e', 'd', 0x81, 0xE8, 0x03};
  auto add = [&](std::initializer_list<std::uint8_t> bytes) { d.insert(d.end(), bytes); };
  auto text = [&](std::string_view t) {
    d.push_back(static_cast<std::uint8_t>(t.size()));
    d.insert(d.end(), t.begin(), t.end());
  };
  // Strings: 0 "i", 1 "@i", 2 "@@", 3 "NSColor", 4 "c", 5 "@@@", 6 "NSString", 7 "+".
  // Objects: 0 the first colour, 1 class NSColor, 2 a string, 3 class NSString, ...
  add({0x84}), text("i"), add({0x01});
  add({0x84}), text("@i"), add({0x85, 0x01});
  add({0x84}), text("@@");
  for (int level = 0; level < levels; ++level) {
    if (level == 0) {
      add({0x84, 0x84, 0x84}), text("NSColor"), add({0x00, 0x85}), add({0x84}), text("c"), add({0x06});
      add({0x84}), text("@@@");
      add({0x84, 0x84, 0x84}), text("NSString"), add({0x01, 0x85}), add({0x84}), text("+"), text("cat"), add({0x86});
    } else {
      add({0x84, 0x93, 0x96, 0x06, 0x97}), add({0x84, 0x95, 0x99}), text("cat"), add({0x86});
    }
    add({0x84, 0x95, 0x99}), text("nm"), add({0x86});
  }
  add({0x85});  // the innermost fallback: none
  for (int level = 0; level < levels; ++level) add({0x86});
  add({0x84, 0x95, 0x99}), text("key"), add({0x86});
  return d;
}

TEST(ColorList, HostileShapesFailQuickly) {
  EXPECT_FALSE(ColorList::fromData("x", nestedArrays(200000, std::nullopt)));  // far deeper than any list
  EXPECT_FALSE(ColorList::fromData("x", nestedArrays(3, 0)));                  // an array inside itself
  EXPECT_FALSE(ColorList::fromData("x", nestedArrays(1, 0)));

  // Named colours whose fallback colour is again a named colour: a list
  // nesting a few levels opens; one nesting thousands fails at once.
  EXPECT_EQ(ColorList::fromData("x", nestedNamedColours(3))->allKeys(), std::vector<std::string>{"key"});
  EXPECT_FALSE(ColorList::fromData("x", nestedNamedColours(5000)));
}

// Samples whose licences keep them out of the fixtures.
class SharedSamples : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(samples)) GTEST_SKIP() << "the shared samples are not beside this checkout";
  }
};

TEST_F(SharedSamples, ColoursMatchWhatMacOSShows) {
  const platform::Data json =
      platform::readFile(platform::URL::fileURL((samples / "macos-reference" / "mossr-macos-srgb.json").string()));
  platform::JSONDecoder decoder;
  const auto& root = decoder.parse(json);
  const auto files = root.member("files");
  std::size_t compared = 0;
  for (const char* file :
       {"keyed_emerald_nsrgb-only.clr", "keyed_moss_srgb-p3-icc.clr", "keyed_wentworth_60-colors_2byte-refs.clr"}) {
    const ImportResult result = importFile(samples / file);
    const auto expected = files.member(file);
    ASSERT_EQ(expected.count(), result.palette.colors.size()) << file;
    std::size_t i = 0;
    expected.forEachElement([&](const platform::JSONNode& item) {
      const auto key = item.member("key");
      const auto hex = item.member("srgbHex");
      const PaletteColor& color = result.palette.colors[i++];
      EXPECT_EQ(color.name, key.string()) << file;
      const std::string want(hex.string());
      for (int channel = 0; channel < 3; ++channel) {
        const int a = std::stoi(color.hex.substr(1 + 2 * channel, 2), nullptr, 16);
        const int b = std::stoi(want.substr(1 + 2 * channel, 2), nullptr, 16);
        EXPECT_LE(std::abs(a - b), 1) << file << " " << *color.name << ": " << color.hex << " vs " << want;
      }
      ++compared;
    });
  }
  EXPECT_EQ(compared, 84u);
  // Calibrated RGB read as sRGB would give #22577A.
  EXPECT_EQ(importFile(samples / "keyed_emerald_nsrgb-only.clr").palette.colors[0].hex, "#2B6B8D");
}

TEST_F(SharedSamples, SharedObjectsAndOtherForms) {
  const ImportResult emacs = importFile(samples / "ts_emacs_calibrated-rgb_shared-refs.clr");
  EXPECT_EQ(emacs.importedCount, 752);
  std::map<std::string, std::string> hexes;
  for (const auto& color : emacs.palette.colors) hexes[*color.name] = color.hex;
  EXPECT_EQ(hexes.at("gray0"), hexes.at("grey0"));
  EXPECT_EQ(hexes.at("black"), hexes.at("grey0"));
  EXPECT_EQ(hexes.at("red"), hexes.at("red1"));

  const ImportResult heibaiyu = importFile(samples / "ts_heibaiyu_device-rgb.clr");
  std::vector<std::string> names;
  for (const auto& color : heibaiyu.palette.colors) names.push_back(*color.name + " " + color.hex);
  EXPECT_EQ(names, (std::vector<std::string>{"congqian #0EB83A", "tenghuang #FFB61E", "huaqin #003472",
                                             "xuanqin #622A1D", "qincong #0AA344", "mohui #758A99"}));
  EXPECT_EQ(heibaiyu.palette.colors[0].colorSpace, PaletteColorSpace::genericRGB);

  const ImportResult moss = importFile(samples / "keyed_moss_srgb-p3-icc.clr");
  EXPECT_EQ(moss.palette.colors[4].colorSpace, PaletteColorSpace::displayP3);
  EXPECT_EQ(moss.palette.colors[4].hex, "#BBC1FF");

  EXPECT_EQ(importFile(samples / "keyed_wentworth_60-colors_2byte-refs.clr").importedCount, 60);
  EXPECT_EQ(importFile(samples / "keyed_adon_macos26_linear-exposure.clr").importedCount, 3);
}

}  // namespace
