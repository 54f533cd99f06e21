#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vantel/core/documents/palette_import.hpp"
#include "vantel/core/importers/acb_importer.hpp"
#include "vantel/platform/foundation/cocoa_error.hpp"
#include "tests/support/byte_builders.hpp"
#include "tests/support/expect_throw_with.hpp"
#include "tests/support/test_support.hpp"
#include "tests/unit/hex_near.hpp"

using namespace vantel;
using namespace vantel::test::binary;
using ACBError = ACBImporter::ACBError;

namespace {

// A book string: a count of UTF-16 units, then the units (ASCII here, or
// the units given).
Bytes text(std::u16string_view units) {
  Bytes out = u32(static_cast<std::uint32_t>(units.size()));
  for (const char16_t unit : units) out += u16(unit);
  return out;
}

struct Entry {
  std::u16string name;
  Bytes components;
  std::string_view code = "CODE01";
};

Bytes book(std::u16string_view title, std::u16string_view prefix, std::u16string_view postfix, std::uint16_t space,
           const std::vector<Entry>& entries, std::optional<std::uint16_t> count = std::nullopt) {
  Bytes out = ascii("8BCB") + u16(1) + u16(3000) + text(title) + text(prefix) + text(postfix) + text(u"About");
  out += u16(count.value_or(static_cast<std::uint16_t>(entries.size()))) + u16(7) + u16(0) + u16(space);
  for (const auto& entry : entries) out += text(entry.name) + ascii(entry.code) + entry.components;
  return out;
}

ImportResult import(const Bytes& bytes) { return ACBImporter::importPalette(bytes, "Source"); }

// "#RRGGBB 'name'" for each colour.
std::vector<std::string> described(const ImportResult& result) {
  std::vector<std::string> out;
  for (const auto& color : result.palette.colors) out.push_back(color.hex + " '" + color.name.value_or("") + "'");
  return out;
}

TEST(ACBImporter, ColorSpacesAndNames) {
  const struct {
    const char* what;
    Bytes bytes;
    const char* name;
    std::vector<std::string> colors;
  } cases[] = {
      {"RGB with prefix and postfix",
       book(u"Warm", u"PMS ", u" C", 0, {{u"100", {255, 0, 0}}, {u"200", {0, 128, 255}}}),
       "Warm",
       {"#FF0000 'PMS 100 C'", "#0080FF 'PMS 200 C'"}},
      // CMYK bytes are what the paper keeps: 255 is no ink.
      {"CMYK",
       book(u"Inks", u"", u"", 2,
            {{u"white", {255, 255, 255, 255}},
             {u"cyan", {0, 255, 255, 255}},
             {u"black", {255, 255, 255, 0}},
             {u"half k", {255, 255, 255, 128}}}),
       "Inks",
       {"#FFFFFF 'white'", "#00FFFF 'cyan'", "#000000 'black'", "#808080 'half k'"}},
      // L is scaled to a byte, a and b offset by 128.
      {"Lab",
       book(u"Lab", u"", u"", 7, {{u"white", {255, 128, 128}}, {u"black", {0, 128, 128}}}),
       "Lab",
       {"#FFFFFF 'white'", "#000000 'black'"}},
      {"translated texts",
       book(u"$$$/colorbook/X/title=Solid Coated", u"$$$/colorbook/X/prefix=P ", u"", 0, {{u"1", {1, 2, 3}}}),
       "Solid Coated",
       {"#010203 'P 1'"}},
      {"signs",
       book(u"PANTONE^R Book ^C", u"", u"", 0, {{u"A^R", {1, 2, 3}}}),
       "PANTONE\u00AE Book \u00A9",
       {"#010203 'A\u00AE'"}},
      {"names trimmed, empty ones absent",
       book(u"  Spaced  ", u" ", u" ", 0, {{u" x", {1, 1, 1}}, {u"", {2, 2, 2}}}),
       "Spaced",
       {"#010101 'x'", "#020202 ''"}},
      {"no title: the base name", book(u" ", u"", u"", 0, {{u"a", {1, 1, 1}}}), "Source", {"#010101 'a'"}},
      {"non-ASCII and paired units",
       book(u"\u7d05", u"", u"", 0, {{u"\U0001F3A8 \u8272", {9, 9, 9}}}),
       "\u7d05",
       {"#090909 '\U0001F3A8 \u8272'"}},
      {"a lone surrogate",
       book(u"T", u"", u"", 0, {{std::u16string(1, char16_t(0xD800)), {9, 9, 9}}}),
       "T",
       {"#090909 '\uFFFD'"}},
      {"a tail after the colours",
       book(u"T", u"", u"", 0, {{u"a", {1, 1, 1}}}) + ascii("spflspot"),
       "T",
       {"#010101 'a'"}},
      {"no colours", book(u"T", u"", u"", 0, {}), "T", {}},
      // What pads the picker's pages: no name and a blank code.
      {"placeholders left out",
       book(u"T", u"P ", u"", 0,
            {{u"a", {1, 1, 1}},
             {u"", {0, 0, 0}, "      "},
             {u" ", {0, 0, 0}, std::string_view("\0\0\0\0\0\0", 6)},
             {u"", {3, 3, 3}, "  X   "},
             {u"b", {2, 2, 2}, "      "}}),
       "T",
       {"#010101 'P a'", "#030303 'P'", "#020202 'P b'"}},
  };
  for (const auto& c : cases) {
    const ImportResult result = import(c.bytes);
    EXPECT_EQ(result.palette.name, c.name) << c.what;
    EXPECT_EQ(described(result), c.colors) << c.what;
    EXPECT_EQ(result.importedCount, static_cast<std::int64_t>(c.colors.size())) << c.what;
    EXPECT_EQ(result.sourceFormat, "ACB") << c.what;
    for (const auto& color : result.palette.colors) EXPECT_EQ(color.opacity, 1.0) << c.what;
  }
  // An empty name after trimming is no name.
  EXPECT_FALSE(import(book(u"T", u"", u"", 0, {{u"  ", {1, 1, 1}}})).palette.colors[0].name);
}

TEST(ACBImporter, Refusals) {
  const Bytes good = book(u"T", u"", u"", 0, {{u"a", {1, 1, 1}}, {u"b", {2, 2, 2}}});
  const struct {
    const char* what;
    Bytes bytes;
    ACBError::Case error;
  } cases[] = {
      {"empty", {}, ACBError::invalidHeader},
      {"another signature", ascii("8BCO") + Bytes(40, 0), ACBError::invalidHeader},
      {"signature alone", ascii("8BCB"), ACBError::truncatedData},
      {"colour space 1 (HSB)", book(u"T", u"", u"", 1, {}), ACBError::unsupportedColorSpace},
      {"colour space 8", book(u"T", u"", u"", 8, {}), ACBError::unsupportedColorSpace},
      {"cut in a colour", Bytes(good.begin(), good.end() - 1), ACBError::truncatedData},
      {"count past the colours", book(u"T", u"", u"", 0, {{u"a", {1, 1, 1}}}, 2), ACBError::truncatedData},
      {"count 65535 in a small file", book(u"T", u"", u"", 0, {}, 0xFFFF), ACBError::truncatedData},
      {"a string length of 2^32 - 1", ascii("8BCB") + u16(1) + u16(1) + u32(0xFFFFFFFF) + Bytes(16, 0),
       ACBError::truncatedData},
  };
  for (const auto& c : cases)
    EXPECT_THROW_WITH(import(c.bytes), ACBError,
                      [&](const ACBError& error) { EXPECT_EQ(error.value, c.error) << c.what; });
}

TEST(ACBImporter, KeepsTheFirstColoursAndCountsThemAll) {
  std::vector<Entry> entries;
  for (int i = 0; i < 40; ++i) entries.push_back({u"c", {std::uint8_t(i), 0, 0}});
  const ImportResult some =
      ACBImporter::importPalette(book(u"T", u"", u"", 0, entries), "x", ImportOptions{.maximumColors = 2});
  EXPECT_EQ(some.importedCount, 40);
  EXPECT_EQ(described(some), (std::vector<std::string>{"#000000 'c'", "#010000 'c'"}));
  // The colours not kept are still read: a file cut among them is refused.
  const Bytes whole = book(u"T", u"", u"", 0, entries);
  EXPECT_THROW(
      ACBImporter::importPalette(Bytes(whole.begin(), whole.end() - 1), "x", ImportOptions{.maximumColors = 2}),
      ACBError);
}

TEST(ACBImporter, ErrorDescriptions) {
  EXPECT_STREQ(ACBError(ACBError::invalidHeader).what(), "Invalid ACB file header.");
  EXPECT_STREQ(ACBError(ACBError::unsupportedColorSpace).what(), "Unsupported ACB color space.");
  EXPECT_STREQ(ACBError(ACBError::truncatedData).what(), "ACB file is truncated or corrupt.");
}

TEST(ACBImporter, ImportByExtension) {
  test::TemporaryFolder folder;
  const std::string path = folder.file("Book.ACB");
  test::writeText(path, test::text(book(u"", u"", u"", 0, {{u"a", {1, 2, 3}}})));
  const ImportResult result = PaletteFileService::import(platform::URL::fileURL(path));
  EXPECT_EQ(result.sourceFormat, "ACB");
  EXPECT_EQ(result.palette.name, "Book");
  EXPECT_THROW(PaletteFileService::importData(test::bytes("JASC-PAL\n"), "acb", "x", ImportOptions{}), ACBError);
  EXPECT_THROW_WITH(
      ACBImporter::importPalette(platform::URL::fileURL(folder.file("missing.acb"))), platform::CocoaError,
      [](const platform::CocoaError& error) { EXPECT_EQ(error.code, platform::CocoaError::fileReadNoSuchFile); });
}

// The Lab book's colours, converted from D50 Lab through the Bradford
// adaptation and the sRGB formulas by a separate script, channels clipped.
TEST(ACBImporterSamples, Files) {
  const std::vector<std::string> rgb = {"#000000", "#1D2B53", "#7E2553", "#008751", "#AB5236", "#5F574F",
                                        "#C2C3C7", "#FFF1E8", "#FF004D", "#FFA300", "#FFEC27", "#00E436",
                                        "#29ADFF", "#83769C", "#FF77A8", "#FFCCAA"};
  const std::vector<std::string> lab = {"#002100", "#062700", "#1B2F1D", "#2D363A", "#3E3D59", "#4D4379", "#7F442B",
                                        "#306C48", "#487469", "#5C7D8B", "#6F85AF", "#AC8957", "#C3907B", "#D9969F"};
  std::vector<std::filesystem::path> folders = {std::filesystem::path(VANTEL_FIXTURES_DIR) / "acb"};
  const auto shared = std::filesystem::path(VANTEL_SHARED_DIR) / "samples" / "acb";
  if (std::filesystem::exists(shared)) folders.push_back(shared);
  for (const auto& folder : folders) {
    const ImportResult rgbBook =
        PaletteFileService::import(platform::URL::fileURL((folder / "synthetic_rgb-book.acb").string()));
    EXPECT_EQ(rgbBook.palette.name, "Synthetic RGB");
    ASSERT_EQ(rgbBook.importedCount, 16);
    for (std::size_t i = 0; i < rgb.size(); ++i) {
      EXPECT_EQ(rgbBook.palette.colors[i].hex, rgb[i]) << i;
      const std::string number = (i < 10 ? "00" : "0") + std::to_string(i);
      EXPECT_EQ(rgbBook.palette.colors[i].name, "SYN " + number + " R") << i;
    }
    const ImportResult labBook =
        PaletteFileService::import(platform::URL::fileURL((folder / "synthetic_lab-book_spot.acb").string()));
    EXPECT_EQ(labBook.palette.name, "Synthetic Lab");
    ASSERT_EQ(labBook.importedCount, 14);
    for (std::size_t i = 0; i < lab.size(); ++i) {
      EXPECT_TRUE(test::hexNear(labBook.palette.colors[i].hex, lab[i])) << i;
      EXPECT_EQ(labBook.palette.colors[i].name, "Lab " + std::to_string(i)) << i;
    }
  }
}

}  // namespace
