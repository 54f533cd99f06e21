#include <sys/resource.h>

#include <bit>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <random>

#include <gtest/gtest.h>

#include "vantel/core/color/platform_color_bridge.hpp"
#include "vantel/core/importers/clr_importer.hpp"
#include "vantel/platform/color_list/color_list.hpp"
#include "vantel/platform/foundation/file_io.hpp"
#include "vantel/platform/foundation/json_reader.hpp"
#include "tests/support/test_support.hpp"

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
// Half a list is never shown as a whole one: every cut of a real file is
// refused. Flipped bits may open or fail, but never crash (the sanitizer
// build watches).
TEST(ColorList, CutFilesFailAndFlippedOnesOpenOrFail) {
  std::mt19937 random(20261220);
  for (const auto& entry : std::filesystem::directory_iterator(fixtures)) {
    const platform::Data original = platform::readFile(platform::URL::fileURL(entry.path().string()));
    const std::size_t step = original.size() <= 4096 ? 1 : original.size() / 500;
    for (std::size_t length = 0; length < original.size(); length += step) {
      const platform::Data cut(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(length));
      const auto list = ColorList::fromData("x", cut);
      EXPECT_FALSE(list.has_value()) << entry.path().filename() << " cut to " << length;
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

// A binary property list written object by object, with 4-byte offsets
// and references so that any size fits.
class PlistWriter {
 public:
  std::uint32_t string(std::string_view text) { return add(0x50, text.size(), text); }
  std::uint32_t data(std::string_view bytes) { return add(0x40, bytes.size(), bytes); }
  std::uint32_t integer(std::uint8_t value) { return add(0x10, 0, std::string(1, static_cast<char>(value)), false); }
  std::uint32_t uid(std::uint32_t value) {
    std::string big(4, '\0');
    for (int i = 0; i < 4; ++i) big[i] = static_cast<char>(value >> (24 - 8 * i));
    return add(0x83, 0, big, false);
  }
  std::uint32_t array(const std::vector<std::uint32_t>& elements) {
    return add(0xA0, elements.size(), references(elements));
  }
  std::uint32_t dictionary(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& items) {
    std::vector<std::uint32_t> all;
    for (const auto& item : items) all.push_back(item.first);
    for (const auto& item : items) all.push_back(item.second);
    return add(0xD0, items.size(), references(all));
  }
  /// Another reference to an object is its index again; `reserve` and `set`
  /// let an object refer to one written after it.
  std::uint32_t reserve() {
    objects_.emplace_back();
    return static_cast<std::uint32_t>(objects_.size() - 1);
  }
  void set(std::uint32_t index, std::uint32_t from) { objects_[index] = objects_[from]; }

  platform::Data finish(std::uint32_t top) const {
    platform::Data bytes{'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    std::string table;
    for (const auto& object : objects_) {
      table += be32(static_cast<std::uint32_t>(bytes.size()));
      bytes.insert(bytes.end(), object.begin(), object.end());
    }
    const auto tableOffset = bytes.size();
    bytes.insert(bytes.end(), table.begin(), table.end());
    bytes.insert(bytes.end(), {0, 0, 0, 0, 0, 0, 4, 4});
    for (const std::uint64_t v : {std::uint64_t{objects_.size()}, std::uint64_t{top}, std::uint64_t{tableOffset}})
      for (int shift = 56; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(v >> shift));
    return bytes;
  }

 private:
  static std::string be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
  }
  static std::string references(const std::vector<std::uint32_t>& indices) {
    std::string out;
    for (const auto index : indices) out += be32(index);
    return out;
  }
  std::uint32_t add(std::uint8_t marker, std::size_t count, std::string_view body, bool counted = true) {
    std::string object(1, static_cast<char>(marker));
    if (counted && count < 15) {
      object[0] = static_cast<char>(marker | count);
    } else if (counted) {
      object[0] = static_cast<char>(marker | 0xF);
      object += '\x12' + be32(static_cast<std::uint32_t>(count));
    }
    object += body;
    objects_.push_back(std::move(object));
    return static_cast<std::uint32_t>(objects_.size() - 1);
  }
  std::vector<std::string> objects_;
};

// A keyed colour list: objects go into $objects and are named by UID;
// dictionary keys are written once and shared, as macOS writes them.
class KeyedListWriter {
 public:
  PlistWriter plist;

  KeyedListWriter() { objects_.push_back(plist.string("$null")); }

  std::uint32_t key(std::string_view name) {
    if (const auto known = keys_.find(std::string(name)); known != keys_.end()) return known->second;
    return keys_[std::string(name)] = plist.string(name);
  }
  /// An object for $objects; gives its UID.
  std::uint32_t archived(std::uint32_t object) {
    objects_.push_back(object);
    return static_cast<std::uint32_t>(objects_.size() - 1);
  }
  std::uint32_t classOf(std::string_view name) {
    if (const auto known = classes_.find(std::string(name)); known != classes_.end()) return known->second;
    const std::uint32_t description = plist.dictionary(
        {{key("$classname"), plist.string(name)}, {key("$classes"), plist.array({plist.string(name)})}});
    return classes_[std::string(name)] = archived(description);
  }
  /// A device-RGB colour; gives its UID.
  std::uint32_t deviceRGB(std::string_view components) {
    return archived(plist.dictionary({{key("$class"), plist.uid(classOf("NSColor"))},
                                      {key("NSColorSpace"), plist.integer(2)},
                                      {key("NSRGB"), plist.data(std::string(components) + '\0')}}));
  }
  /// A named colour with these catalogue and colour names (UIDs).
  std::uint32_t named(std::uint32_t catalogue, std::uint32_t name) {
    return archived(plist.dictionary({{key("$class"), plist.uid(classOf("NSColor"))},
                                      {key("NSColorSpace"), plist.integer(6)},
                                      {key("NSCatalogName"), plist.uid(catalogue)},
                                      {key("NSColorName"), plist.uid(name)}}));
  }

  /// The archive of these keys and colours (UIDs); `extra` is one more
  /// entry of $top, when given.
  platform::Data finish(const std::vector<std::uint32_t>& keys, const std::vector<std::uint32_t>& colors,
                        std::optional<std::uint32_t> extra = std::nullopt) {
    auto list = [&](const std::vector<std::uint32_t>& uids) {
      std::vector<std::uint32_t> elements;
      for (const auto uid : uids) elements.push_back(plist.uid(uid));
      return archived(plist.dictionary(
          {{key("NS.objects"), plist.array(elements)}, {key("$class"), plist.uid(classOf("NSMutableArray"))}}));
    };
    std::vector<std::pair<std::uint32_t, std::uint32_t>> top{{key("NSKeys"), plist.uid(list(keys))},
                                                             {key("NSColors"), plist.uid(list(colors))}};
    if (extra) top.emplace_back(key("extra"), *extra);
    const std::uint32_t topIndex = plist.dictionary(top);
    const std::uint32_t root = plist.dictionary({{key("$archiver"), plist.string("NSKeyedArchiver")},
                                                 {key("$version"), plist.integer(100)},
                                                 {key("$top"), topIndex},
                                                 {key("$objects"), plist.array(objects_)}});
    return plist.finish(root);
  }

 private:
  std::vector<std::uint32_t> objects_;
  std::map<std::string, std::uint32_t> keys_;
  std::map<std::string, std::uint32_t> classes_;
};

TEST(ColorList, ManyKeyedColoursDecodeInOrder) {
  constexpr int count = 20000;
  KeyedListWriter writer;
  std::vector<std::uint32_t> keys, colors;
  for (int i = 0; i < count; ++i) {
    keys.push_back(writer.archived(writer.plist.string("colour " + std::to_string(i))));
    colors.push_back(writer.deviceRGB(std::to_string(i % 256) + " 0.5 " + std::to_string(i % 2)));
  }
  const auto list = ColorList::fromData("x", writer.finish(keys, colors));
  ASSERT_TRUE(list);
  ASSERT_EQ(list->allKeys().size(), std::size_t{count});
  EXPECT_EQ(list->allKeys()[12345], "colour 12345");
  const auto color = list->colorWithKey("colour 12345");
  ASSERT_TRUE(color);
  EXPECT_EQ(std::vector<double>(color->components().begin(), color->components().end()),
            (std::vector<double>{12345 % 256, 0.5, 1}));
}

// Component texts are read as a full decimal reader reads them: the plain
// decimals read exactly on their own, and everything else (exponents,
// too many digits, words) as before.
TEST(ColorList, ComponentTextsReadAsAFullDecimalReaderReadsThem) {
  std::vector<std::string> texts = {
      "0 0 0",
      "1 1 1",
      "-0 0.5 .5",
      "1. 0.25 -.75",
      "0.0039215686 0.0274509804 0.0509803922",
      "9007199254740992 9007199254740993 0.9007199254740993",              // 2^53, one beyond, as a fraction
      "0.1234567890123456789 0.12345678901234567890 1234567890123456789",  // 19 and 20 digits
      "0.0000000000000000000001 0.00000000000000000000001 0.1",            // 22 and 23 after the point
      "1e-3 2.5E2 -4E-1",
      "inf -inf 0.5",
      "\t0.5\n0.25  0.125\t",
  };
  std::mt19937_64 random(7);
  for (int i = 0; i < 3000; ++i) {
    std::string text;
    for (int c = 0; c < 3; ++c) {
      const std::uint64_t digits = random() >> (random() % 64);
      std::string number = std::to_string(digits);
      const std::size_t point = random() % (number.size() + 2);
      if (point <= number.size()) number.insert(point, ".");
      if (random() % 4 == 0) number.insert(0, "-");
      text += (c ? " " : "") + number;
    }
    texts.push_back(text);
  }
  KeyedListWriter writer;
  std::vector<std::uint32_t> keys, colors;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    keys.push_back(writer.archived(writer.plist.string("c" + std::to_string(i))));
    colors.push_back(writer.deviceRGB(texts[i]));
  }
  const auto list = ColorList::fromData("l", writer.finish(keys, colors));
  ASSERT_TRUE(list);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    std::vector<double> expected;
    for (const char* at = texts[i].data(); *at != '\0';) {
      while (*at == ' ' || *at == '\t' || *at == '\n') ++at;
      if (*at == '\0') break;
      double value = 0;
      const auto [end, error] = std::from_chars(at, texts[i].data() + texts[i].size(), value);
      ASSERT_EQ(error, std::errc()) << texts[i];
      expected.push_back(value);
      at = end;
    }
    const auto& color = list->colorAt(i);
    ASSERT_TRUE(color) << texts[i];
    const auto got = color->components();
    for (std::size_t c = 0; c < 3; ++c)
      EXPECT_EQ(std::bit_cast<std::uint64_t>(got[c]), std::bit_cast<std::uint64_t>(expected[c])) << texts[i];
  }
  // A colour whose text is no list of numbers makes the list unreadable.
  for (const char* text :
       {"0x10 0 0", "1..2 0 0", "- 0 0", "0.5 0.5+ 0", "1 2 3 4 5", "0.1234567:9 0 0", "0.123456/89 0 0"}) {
    KeyedListWriter bad;
    const std::uint32_t key = bad.archived(bad.plist.string("c"));
    EXPECT_FALSE(ColorList::fromData("l", bad.finish({key}, {bad.deviceRGB(text)}))) << text;
  }
}

// A key that comes again, by the same object or by an equal text, keeps
// its first place and takes the colour of its last entry.
TEST(ColorList, RepeatedKeysKeepTheirFirstPlaceAndLastColour) {
  const struct {
    const char* order;  // x: a key object used twice; X: another one with the same text
    double xRed, yRed;  // the red of entry i is (i + 1) / 4
  } cases[] = {{"xyXx", 1, 0.5}, {"xyxX", 1, 0.5}, {"Xyxy", 0.75, 1}};
  for (const auto& c : cases) {
    KeyedListWriter writer;
    const std::uint32_t x = writer.archived(writer.plist.string("x"));
    const std::uint32_t otherX = writer.archived(writer.plist.string("x"));
    const std::uint32_t y = writer.archived(writer.plist.string("y"));
    std::vector<std::uint32_t> keys, colors;
    for (const char letter : std::string_view(c.order)) {
      keys.push_back(letter == 'x' ? x : letter == 'X' ? otherX : y);
      colors.push_back(writer.deviceRGB(std::to_string(keys.size() / 4.0) + " 0 0"));
    }
    const auto list = ColorList::fromData("l", writer.finish(keys, colors));
    ASSERT_TRUE(list) << c.order;
    EXPECT_EQ(list->allKeys(), (std::vector<std::string>{"x", "y"})) << c.order;
    EXPECT_EQ(list->colorWithKey("x")->components()[0], c.xRed) << c.order;
    EXPECT_EQ(list->colorWithKey("y")->components()[0], c.yRed) << c.order;
  }
}

// A list asked for at most a few colours holds the keys up to the last one
// it keeps, yet counts every distinct key, and those with a colour, in the
// whole file; a repeated key counts once, and takes its last colour.
TEST(ColorList, AListKeepsAFewColoursAndCountsThemAll) {
  const struct {
    const char* order;  // a letter is a key; a capital one is an entry without a colour
    std::size_t maximum;
    std::vector<std::string> held;
    std::size_t keys, colors;
  } cases[] = {
      {"abcd", 2, {"a", "b"}, 4, 4}, {"aBcd", 2, {"a", "b", "c"}, 4, 3},      {"abac", 1, {"a"}, 3, 3},
      {"abAc", 1, {"a", "b"}, 3, 2}, {"abcd", 4, {"a", "b", "c", "d"}, 4, 4}, {"aBCD", 1, {"a", "b", "c", "d"}, 4, 1},
      {"abcd", 0, {}, 4, 4},
  };
  for (const auto& c : cases) {
    KeyedListWriter writer;
    std::vector<std::uint32_t> keys, colors;
    std::map<char, std::uint32_t> keyOf;
    for (const char letter : std::string_view(c.order)) {
      const char lower = static_cast<char>(std::tolower(letter));
      if (!keyOf.contains(lower)) keyOf[lower] = writer.archived(writer.plist.string(std::string(1, lower)));
      keys.push_back(keyOf[lower]);
      colors.push_back(letter == lower ? writer.deviceRGB("1 0 0") : 0);
    }
    const platform::Data bytes = writer.finish(keys, colors);
    const auto list = ColorList::fromData("l", bytes, c.maximum);
    ASSERT_TRUE(list) << c.order;
    EXPECT_EQ(list->allKeys(), c.held) << c.order << " " << c.maximum;
    EXPECT_EQ(list->keyCount(), c.keys) << c.order << " " << c.maximum;
    EXPECT_EQ(list->colorCount(), c.colors) << c.order << " " << c.maximum;
    const auto whole = ColorList::fromData("l", bytes);
    EXPECT_EQ(whole->colorCount(), c.colors) << c.order;
    for (std::size_t i = 0; i < c.held.size(); ++i)
      EXPECT_EQ(list->colorAt(i), whole->colorWithKey(c.held[i])) << c.order << " " << i;
  }
}

// A small matrix-and-curves RGB display profile; `variant` moves the red
// colorant by 1/65536 steps, so that each variant is a profile of its own.
std::string iccProfile(std::int32_t variant) {
  auto be32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
  };
  auto xyz = [&](std::int32_t x, std::int32_t y, std::int32_t z) {  // s15.16
    return "XYZ " + std::string(4, '\0') + be32(x) + be32(y) + be32(z);
  };
  const std::string curve = "curv" + std::string(4, '\0') + be32(1) + std::string{'\x02', '\x33', 0, 0};
  const std::pair<const char*, std::string> tags[] = {{"wtpt", xyz(63190, 65536, 54061)},
                                                      {"rXYZ", xyz(28580 + variant, 14582, 911)},
                                                      {"gXYZ", xyz(25239, 46983, 6364)},
                                                      {"bXYZ", xyz(9378, 3972, 46799)},
                                                      {"rTRC", curve},
                                                      {"gTRC", curve},
                                                      {"bTRC", curve}};
  std::string table = be32(std::size(tags)), body;
  const std::uint32_t start = 128 + 4 + 12 * std::size(tags);
  for (const auto& [signature, data] : tags) {
    table += signature + be32(start + static_cast<std::uint32_t>(body.size())) + be32(data.size());
    body += data;
  }
  const std::string header = be32(start + static_cast<std::uint32_t>(body.size())) + std::string(4, '\0') +
                             be32(0x02100000) + "mntrRGB XYZ " + std::string(12, '\0') + "acsp" +
                             std::string(28, '\0') + xyz(63190, 65536, 54061).substr(8) + std::string(48, '\0');
  return header + table + body;
}

// Opening a profile is costly, so a list opens only a few distinct ones;
// equal profiles count once, and a colour past them is read from NSRGB.
TEST(ColorList, AListOpensOnlyAFewProfiles) {
  KeyedListWriter writer;
  std::vector<std::uint32_t> keys, colors;
  for (int i = 0; i < 40; ++i) {
    const std::uint32_t profile = writer.plist.data(iccProfile(i < 20 ? i : i - 20));  // the last 20 repeat
    const std::uint32_t space = writer.archived(writer.plist.dictionary(
        {{writer.key("$class"), writer.plist.uid(writer.classOf("NSColorSpace"))}, {writer.key("NSICC"), profile}}));
    keys.push_back(writer.archived(writer.plist.string(std::to_string(i))));
    colors.push_back(writer.archived(
        writer.plist.dictionary({{writer.key("$class"), writer.plist.uid(writer.classOf("NSColor"))},
                                 {writer.key("NSColorSpace"), writer.plist.integer(1)},
                                 {writer.key("NSRGB"), writer.plist.data(std::string("0.5 0.5 0.5") + '\0')},
                                 {writer.key("NSComponents"), writer.plist.data("0.5 0.25 0.75 1")},
                                 {writer.key("NSCustomColorSpace"), writer.plist.uid(space)}})));
  }
  const auto list = ColorList::fromData("x", writer.finish(keys, colors));
  ASSERT_TRUE(list);
  std::string kinds;
  for (const auto& key : list->allKeys())
    kinds += list->colorWithKey(key)->colorSpace().kind() == platform::ColorSpace::Kind::icc ? 'i' : 'g';
  EXPECT_EQ(kinds, std::string(16, 'i') + std::string(4, 'g') + std::string(16, 'i') + std::string(4, 'g'));
}

// Typedstream pieces: integers in the head encoding, little-endian.
void typedInteger(platform::Data& d, std::int64_t v) {
  if (v >= -110 && v <= 127) {
    d.push_back(static_cast<std::uint8_t>(v));
  } else if (v >= -32768 && v <= 32767) {
    d.insert(d.end(), {0x81, static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)});
  } else {
    d.push_back(0x82);
    for (int i = 0; i < 4; ++i) d.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
}
void typedText(platform::Data& d, std::string_view text) {
  typedInteger(d, static_cast<std::int64_t>(text.size()));
  d.insert(d.end(), text.begin(), text.end());
}
// A reference to string- or object-table entry `index`.
void typedReference(platform::Data& d, std::int64_t index) { typedInteger(d, index - 110); }

// A typedstream list of `count` pairs, written by `pair(i)` after the
// header; the strings table starts "i", "@i", "@@" and the first pair adds
// "NSColor" 3, "NSObject" 4, "c" 5, "ffff" 6, "NSString" 7, "+" 8.
template <typename Pair>
platform::Data typedList(std::int64_t count, Pair pair) {
  platform::Data d{4, 11, 's', 't', 'r', 'e', 'a', 'm', 't', 'y', 'p', 'e', 'd', 0x81, 0xE8, 0x03};
  d.push_back(0x84), typedText(d, "i"), d.push_back(0x01);
  d.push_back(0x84), typedText(d, "@i"), d.push_back(0x85), typedInteger(d, count);
  for (std::int64_t i = 0; i < count; ++i) {
    if (i == 0) {
      d.push_back(0x84), typedText(d, "@@");
    } else {
      typedReference(d, 2);
    }
    pair(d, i);
  }
  return d;
}

// Objects of the first pair: 0 its colour, 1 class NSColor, 2 class NSObject,
// 3 its key, 4 class NSString.
void firstColour(platform::Data& d) {
  d.insert(d.end(), {0x84, 0x84, 0x84}), typedText(d, "NSColor"), d.push_back(0x00);
  d.insert(d.end(), {0x84, 0x84}), typedText(d, "NSObject"), d.insert(d.end(), {0x00, 0x85});
  d.push_back(0x84), typedText(d, "c"), d.push_back(0x02);
  d.push_back(0x84), typedText(d, "ffff"), d.insert(d.end(), {0x01, 0x00, 0x00, 0x01, 0x86});
}
void firstKey(platform::Data& d, std::string_view key) {
  d.insert(d.end(), {0x84, 0x84, 0x84}), typedText(d, "NSString"), d.push_back(0x01), typedReference(d, 2);
  d.push_back(0x84), typedText(d, "+"), typedText(d, key), d.push_back(0x86);
}
void newKey(platform::Data& d, std::string_view key) {
  d.push_back(0x84), typedReference(d, 4), typedReference(d, 8), typedText(d, key), d.push_back(0x86);
}

// A list's entries, each a key letter and its colour: '.' a new colour, '-'
// none, a digit the colour object of that entry again. Key 'z' is not UTF-8.
// New colours differ in their red; the typedstream ones split their numbers
// over two groups in turn, the first such colour defining the group's type
// string inside its contents.
std::string keyText(char letter) { return letter == 'z' ? std::string("z\xFF") : std::string(1, letter); }
double redOf(std::size_t entry) { return entry == 0 ? 1 : static_cast<double>(entry) / 8; }

platform::Data typedListOf(std::string_view entries) {
  const std::size_t count = entries.size() / 2;
  std::vector<std::int64_t> colourObject(count, -1);
  std::int64_t objects = 5;  // after the first pair's
  bool splitDefined = false;
  auto number = [](platform::Data& d, double value) {
    const auto single = static_cast<float>(value);
    std::uint32_t bits;
    std::memcpy(&bits, &single, 4);
    d.push_back(0x83);
    for (int i = 0; i < 4; ++i) d.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
  };
  return typedList(static_cast<std::int64_t>(count), [&](platform::Data& d, std::int64_t pair) {
    const auto i = static_cast<std::size_t>(pair);
    const char key = entries[2 * i], colour = entries[2 * i + 1];
    if (i == 0) {  // a new colour, which brings the classes
      colourObject[0] = 0;
      return firstColour(d), firstKey(d, keyText(key));
    }
    if (colour == '-') {
      d.push_back(0x85);
    } else if (colour != '.') {
      typedReference(d, colourObject[static_cast<std::size_t>(colour - '0')]);
    } else {
      colourObject[i] = objects++;
      d.push_back(0x84), typedReference(d, 1), typedReference(d, 5), d.push_back(0x02);
      if (i % 2 == 1) {
        typedReference(d, 6), number(d, redOf(i)), number(d, 0), number(d, 0), number(d, 1);  // "ffff"
      } else {
        if (!splitDefined) {
          d.push_back(0x84), typedText(d, "ff");  // string 9
          splitDefined = true;
        } else {
          typedReference(d, 9);
        }
        number(d, redOf(i)), number(d, 0), typedReference(d, 9), number(d, 0), number(d, 1);
      }
      d.push_back(0x86);
    }
    ++objects;
    newKey(d, keyText(key));
  });
}

platform::Data keyedListOf(std::string_view entries) {
  KeyedListWriter writer;
  std::vector<std::uint32_t> keys, colors;
  for (std::size_t i = 0; i < entries.size() / 2; ++i) {
    const char colour = entries[2 * i + 1];
    keys.push_back(writer.archived(writer.plist.string(keyText(entries[2 * i]))));
    colors.push_back(colour == '-'   ? 0
                     : colour == '.' ? writer.deviceRGB(std::to_string(redOf(i)) + " 0 0")
                                     : colors[static_cast<std::size_t>(colour - '0')]);
  }
  return writer.finish(keys, colors);
}

// In both forms, a list holds each key with the colour of its last entry,
// made from where that colour lies, however few colours it keeps; a key it
// does not hold is not found.
TEST(ColorList, AListMakesTheLastColourOfEachKeyItHolds) {
  const struct {
    const char* entries;
    std::vector<std::pair<std::string, std::optional<std::size_t>>> keys;  // with the entry whose red it has
  } cases[] = {
      {"a.b.z.c.d.", {{"a", 0}, {"b", 1}, {"z\xEF\xBF\xBD", 2}, {"c", 3}, {"d", 4}}},
      {"a.b.a1c.", {{"a", 1}, {"b", 1}, {"c", 3}}},
      {"a.b-c.a.", {{"a", 3}, {"b", std::nullopt}, {"c", 2}}},
      {"a.b.c.b-", {{"a", 0}, {"b", std::nullopt}, {"c", 2}}},
  };
  for (const auto& c : cases) {
    std::size_t colours = 0;
    for (const auto& key : c.keys) colours += key.second.has_value();
    for (const auto& [form, bytes] :
         {std::pair("typedstream", typedListOf(c.entries)), std::pair("keyed", keyedListOf(c.entries))}) {
      for (const std::size_t maximum : {std::size_t{1}, std::size_t{2}, SIZE_MAX}) {
        const auto list = ColorList::fromData("l", bytes, maximum);
        ASSERT_TRUE(list) << form << " " << c.entries;
        EXPECT_EQ(list->keyCount(), c.keys.size()) << form << " " << c.entries;
        EXPECT_EQ(list->colorCount(), colours) << form << " " << c.entries;
        const auto& held = list->allKeys();
        ASSERT_LE(held.size(), c.keys.size());
        std::size_t coloured = 0;
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
          const auto& [key, entry] = c.keys[i];
          const auto found = list->colorWithKey(key);
          if (i >= held.size()) {
            EXPECT_FALSE(found) << form << " " << c.entries << " " << maximum << " " << key;
            continue;
          }
          EXPECT_EQ(held[i], key) << form << " " << c.entries;
          EXPECT_EQ(found, list->colorAt(i)) << form << " " << c.entries << " " << key;
          ASSERT_EQ(found.has_value(), entry.has_value()) << form << " " << c.entries << " " << key;
          if (!found) continue;
          ++coloured;
          EXPECT_EQ(found->colorSpace().kind(), platform::ColorSpace::Kind::deviceRGB);
          EXPECT_EQ(std::vector<double>(found->components().begin(), found->components().end()),
                    (std::vector<double>{redOf(*entry), 0, 0}))
              << form << " " << c.entries << " " << key;
          EXPECT_EQ(found->alpha(), 1);
        }
        EXPECT_EQ(coloured, std::min(maximum, colours)) << form << " " << c.entries << " " << maximum;
      }
    }
  }
}

// For a child process: exits with 0 when `holds` gives true and the
// process's peak memory stayed under 256 MiB. Its address space is limited
// to 1 GiB, so that a decoder which copies a shared object once per
// reference fails at once instead of taking gigabytes. AddressSanitizer
// reserves and keeps far more, so its build checks only `holds`.
[[noreturn]] void exitWithBoundedMemory(const std::function<bool()>& holds) {
#if defined(__SANITIZE_ADDRESS__)
  std::exit(holds() ? 0 : 1);
#else
  const rlimit limit{std::size_t{1} << 30, std::size_t{1} << 30};
  setrlimit(RLIMIT_AS, &limit);
  const bool held = holds();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::exit(held && usage.ru_maxrss < 256 * 1024 ? 0 : 1);  // in KiB
#endif
}

// Files that refer to one object many times (thousands of references to a
// megabyte of text) or whose objects each refer to the next one twice: a
// few references open, and so many either open as what they hold, counted
// once, or fail.
TEST(ColorList, SharedObjectsAreNotMultiplied) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string megabyte(1 << 20, 'k');

  // Keyed archives.
  auto exponential = [](int levels) {
    KeyedListWriter writer;
    std::uint32_t next = writer.plist.array({});
    for (int level = 0; level < levels; ++level) next = writer.plist.array({next, next});
    return writer.finish({writer.archived(writer.plist.string("k"))}, {writer.deviceRGB("1 0 0")}, next);
  };
  auto plistShared = [&](int references) {  // $objects holds one string many times
    KeyedListWriter writer;
    const std::uint32_t text = writer.plist.string(megabyte);
    const std::uint32_t color = writer.deviceRGB("1 0 0");
    std::vector<std::uint32_t> keys;
    for (int i = 0; i < references; ++i) keys.push_back(writer.archived(text));
    return writer.finish(keys, std::vector<std::uint32_t>(keys.size(), color));
  };
  auto keyShared = [&](int references) {  // one key object under many UIDs
    KeyedListWriter writer;
    const std::vector<std::uint32_t> keys(references, writer.archived(writer.plist.string(megabyte)));
    return writer.finish(keys, std::vector<std::uint32_t>(keys.size(), writer.deviceRGB("1 0 0")));
  };
  auto catalogueShared = [&](int references) {  // distinct keys, one named colour with a long catalogue name
    KeyedListWriter writer;
    const std::uint32_t color =
        writer.named(writer.archived(writer.plist.string(megabyte)), writer.archived(writer.plist.string("n")));
    std::vector<std::uint32_t> keys;
    for (int i = 0; i < references; ++i) keys.push_back(writer.archived(writer.plist.string(std::to_string(i))));
    return writer.finish(keys, std::vector<std::uint32_t>(keys.size(), color));
  };

  // Typedstreams: pairs after the first refer to its objects again.
  auto typedKeyShared = [&](int pairs) {
    return typedList(pairs, [&](platform::Data& d, std::int64_t i) {
      if (i == 0) return firstColour(d), firstKey(d, megabyte);
      typedReference(d, 0), typedReference(d, 3);
    });
  };
  auto typedClassShared = [&](int pairs) {  // each colour of a new class, all named by one megabyte string
    return typedList(pairs, [&](platform::Data& d, std::int64_t i) {
      if (i == 0) return firstColour(d), firstKey(d, "0");
      d.insert(d.end(), {0x84, 0x84});
      if (i == 1) {
        d.push_back(0x84), typedText(d, megabyte);  // string 9
      } else {
        typedReference(d, 9);
      }
      d.push_back(0x00), typedReference(d, 1);  // version 0, a subclass of NSColor
      typedReference(d, 5), d.push_back(0x02), typedReference(d, 6), d.insert(d.end(), {0x01, 0x00, 0x00, 0x01, 0x86});
      newKey(d, std::to_string(i));
    });
  };
  auto typedCatalogueShared = [&](int pairs) {  // named colours named by the first, megabyte key
    return typedList(pairs, [&](platform::Data& d, std::int64_t i) {
      if (i == 0) return firstColour(d), firstKey(d, megabyte);
      d.push_back(0x84), typedReference(d, 1), typedReference(d, 5), d.push_back(0x06);
      if (i == 1) {
        d.push_back(0x84), typedText(d, "@@@");  // string 9
      } else {
        typedReference(d, 9);
      }
      typedReference(d, 3), typedReference(d, 3), d.insert(d.end(), {0x85, 0x86});
      newKey(d, std::to_string(i));
    });
  };

  const struct {
    const char* shape;
    std::function<platform::Data(int)> make;
    std::size_t fewKeys;                  // with 3 references (levels)
    int many;                             // references (levels) of the hostile file
    std::optional<std::size_t> manyKeys;  // nothing: it must fail
  } cases[] = {
      {"keyed, each array refers to the next twice", exponential, 1, 26, std::nullopt},
      {"keyed, $objects refers to one string", plistShared, 1, 3000, std::nullopt},
      {"keyed, one key object for every entry", keyShared, 1, 3000, 1},
      {"keyed, one named colour for every key", catalogueShared, 3, 3000, std::nullopt},
      {"typedstream, one key object for every entry", typedKeyShared, 1, 3000, 1},
      {"typedstream, one class name for every colour", typedClassShared, 3, 3000, 3000},
      {"typedstream, one catalogue name for every colour", typedCatalogueShared, 3, 3000, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto few = ColorList::fromData("x", c.make(3));
    ASSERT_TRUE(few) << c.shape;
    EXPECT_EQ(few->allKeys().size(), c.fewKeys) << c.shape;
    EXPECT_EXIT(exitWithBoundedMemory([&] {
                  const auto list = ColorList::fromData("x", c.make(c.many));
                  return (list ? std::optional(list->allKeys().size()) : std::nullopt) == c.manyKeys;
                }),
                testing::ExitedWithCode(0), "")
        << c.shape;
  }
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
