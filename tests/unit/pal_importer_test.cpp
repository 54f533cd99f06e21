#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vantel/core/documents/palette_import.hpp"
#include "vantel/core/importers/pal_importer.hpp"
#include "vantel/platform/foundation/cocoa_error.hpp"
#include "tests/support/byte_builders.hpp"
#include "tests/support/expect_throw_with.hpp"
#include "tests/support/test_support.hpp"

using namespace vantel;
using PALError = PALImporter::PALError;

namespace {

using namespace vantel::test::binary;

Bytes le16(std::uint16_t v) { return {std::uint8_t(v), std::uint8_t(v >> 8)}; }
Bytes le32(std::uint32_t v) {
  return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
}

Bytes chunk(std::string_view id, const Bytes& body, bool pad = true) {
  Bytes out = ascii(id) + le32(static_cast<std::uint32_t>(body.size())) + body;
  if (pad && body.size() % 2 == 1) out.push_back(0);
  return out;
}

// A "data" chunk body: version, count, then R, G, B, flags per entry.
Bytes paletteBody(std::uint16_t version, std::uint16_t count, const std::vector<std::array<std::uint8_t, 3>>& rgb) {
  Bytes out = le16(version) + le16(count);
  for (const auto& c : rgb) out.insert(out.end(), {c[0], c[1], c[2], 0});
  return out;
}

// A RIFF form of type "PAL " holding the chunks; its declared size is right.
Bytes riff(const Bytes& chunks) {
  return ascii("RIFF") + le32(static_cast<std::uint32_t>(4 + chunks.size())) + ascii("PAL ") + chunks;
}

std::vector<std::string> hexes(const ImportResult& result) {
  std::vector<std::string> out;
  for (const auto& color : result.palette.colors) out.push_back(color.hex);
  return out;
}

ImportResult import(const Bytes& bytes) { return PALImporter::importPalette(bytes, "Source"); }
ImportResult import(std::string_view text) { return import(test::bytes(text)); }

TEST(PALImporter, JASCText) {
  const struct {
    const char* what;
    std::string_view text;
    std::vector<std::string> colors;
  } cases[] = {
      {"LF", "JASC-PAL\n0100\n2\n255 0 0\n0 128 255\n", {"#FF0000", "#0080FF"}},
      {"CRLF", "JASC-PAL\r\n0100\r\n2\r\n1 2 3\r\n4 5 6\r\n", {"#010203", "#040506"}},
      {"CR, no final end", "JASC-PAL\r0100\r1\r7 8 9", {"#070809"}},
      {"byte-order mark, blanks",
       "\xEF\xBB\xBF JASC-PAL \n 0100\t\n 2 \n  1\t2  3 \n\n 4 5 6\n",
       {"#010203", "#040506"}},
      {"what follows three values", "JASC-PAL\n0100\n2\n1 2 3 255\n4 5 6 # comment\n", {"#010203", "#040506"}},
      {"lines after the count", "JASC-PAL\n0100\n1\n1 2 3\n4 5 6\ngarbage\n", {"#010203"}},
      {"no colours", "JASC-PAL\n0100\n0\n", {}},
      {"leading zeros", "JASC-PAL\n0100\n0002\n007 0 255\n000 0 0\n", {"#0700FF", "#000000"}},
  };
  for (const auto& c : cases) {
    const ImportResult result = import(c.text);
    EXPECT_EQ(hexes(result), c.colors) << c.what;
    EXPECT_EQ(result.importedCount, static_cast<std::int64_t>(c.colors.size())) << c.what;
    EXPECT_EQ(result.palette.name, "Source") << c.what;
    EXPECT_EQ(result.sourceFormat, "PAL") << c.what;
    for (const auto& color : result.palette.colors) {
      EXPECT_FALSE(color.name) << c.what;
      EXPECT_EQ(color.opacity, 1.0) << c.what;
    }
  }
}

TEST(PALImporter, RIFFForm) {
  const Bytes two = paletteBody(0x0300, 2, {{255, 0, 0}, {1, 2, 3}});
  const struct {
    const char* what;
    Bytes bytes;
    std::vector<std::string> colors;
  } cases[] = {
      {"one data chunk", riff(chunk("data", two)), {"#FF0000", "#010203"}},
      {"chunks before it are skipped, odd ones padded",
       riff(chunk("LIST", ascii("abc")) + chunk("junk", {}) + chunk("data", two)),
       {"#FF0000", "#010203"}},
      {"the flags byte is no opacity", riff(chunk("data", le16(0x0300) + le16(1) + Bytes{9, 8, 7, 0xFF})), {"#090807"}},
      {"a declared form size past the end",
       ascii("RIFF") + le32(0xFFFFFFFF) + ascii("PAL ") + chunk("data", two),
       {"#FF0000", "#010203"}},
      {"a form size of 0", ascii("RIFF") + le32(0) + ascii("PAL ") + chunk("data", two), {"#FF0000", "#010203"}},
      {"no colours", riff(chunk("data", paletteBody(0x0300, 0, {}))), {}},
  };
  for (const auto& c : cases) {
    const ImportResult result = import(c.bytes);
    EXPECT_EQ(hexes(result), c.colors) << c.what;
    EXPECT_EQ(result.importedCount, static_cast<std::int64_t>(c.colors.size())) << c.what;
    EXPECT_EQ(result.palette.name, "Source") << c.what;
  }
}

TEST(PALImporter, Refusals) {
  const struct {
    const char* what;
    Bytes bytes;
    PALError::Case error;
  } cases[] = {
      {"empty", {}, PALError::invalidHeader},
      {"another format", test::bytes("GIMP Palette\n"), PALError::invalidHeader},
      {"signature in lower case", test::bytes("jasc-pal\n0100\n0\n"), PALError::invalidHeader},
      {"signature not on its own line", test::bytes("JASC-PAL 0100\n"), PALError::invalidHeader},
      {"RIFF of another form", ascii("RIFF") + le32(4) + ascii("WAVE"), PALError::invalidHeader},
      {"signature alone", test::bytes("JASC-PAL\n"), PALError::truncatedData},
      {"version 0200", test::bytes("JASC-PAL\n0200\n0\n"), PALError::unsupportedVersion},
      {"no count", test::bytes("JASC-PAL\n0100\n"), PALError::truncatedData},
      {"count no number", test::bytes("JASC-PAL\n0100\nsixteen\n"), PALError::invalidColorCount},
      {"negative count", test::bytes("JASC-PAL\n0100\n-1\n"), PALError::invalidColorCount},
      {"count beyond 32 bits", test::bytes("JASC-PAL\n0100\n99999999999999999999\n"), PALError::invalidColorCount},
      {"fewer lines than the count", test::bytes("JASC-PAL\n0100\n4294967295\n1 2 3\n"), PALError::truncatedData},
      {"value above 255", test::bytes("JASC-PAL\n0100\n1\n256 0 0\n"), PALError::invalidColor},
      {"two values", test::bytes("JASC-PAL\n0100\n1\n1 2\n"), PALError::invalidColor},
      {"a sign", test::bytes("JASC-PAL\n0100\n1\n+1 2 3\n"), PALError::invalidColor},
      {"commas", test::bytes("JASC-PAL\n0100\n1\n1,2,3\n"), PALError::invalidColor},
      {"RIFF version", riff(chunk("data", paletteBody(0x0301, 0, {}))), PALError::unsupportedVersion},
      {"RIFF without data", riff(chunk("LIST", Bytes(6, 0))), PALError::truncatedData},
      {"RIFF header alone", riff({}), PALError::truncatedData},
      {"RIFF count past the chunk", riff(chunk("data", paletteBody(0x0300, 3, {{1, 2, 3}, {4, 5, 6}}))),
       PALError::truncatedData},
      {"RIFF count 65535", riff(chunk("data", le16(0x0300) + le16(0xFFFF))), PALError::truncatedData},
      {"RIFF chunk size past the end", riff(ascii("data") + le32(0xFFFFFFF0) + paletteBody(0x0300, 0, {})),
       PALError::truncatedData},
  };
  for (const auto& c : cases)
    EXPECT_THROW_WITH(import(c.bytes), PALError,
                      [&](const PALError& error) { EXPECT_EQ(error.value, c.error) << c.what; });
}

TEST(PALImporter, KeepsTheFirstColoursAndCountsThemAll) {
  std::string text = "JASC-PAL\n0100\n300\n";
  for (int i = 0; i < 300; ++i) text += std::to_string(i % 256) + " 0 0\n";
  std::vector<std::array<std::uint8_t, 3>> rgb;
  for (int i = 0; i < 300; ++i) rgb.push_back({std::uint8_t(i % 256), 0, 0});
  for (const Bytes& bytes : {test::bytes(text), riff(chunk("data", paletteBody(0x0300, 300, rgb)))}) {
    const ImportResult some = PALImporter::importPalette(bytes, "x", ImportOptions{.maximumColors = 3});
    EXPECT_EQ(some.importedCount, 300);
    EXPECT_EQ(hexes(some), (std::vector<std::string>{"#000000", "#010000", "#020000"}));
  }
}

TEST(PALImporter, ErrorDescriptions) {
  const std::pair<PALError::Case, const char*> cases[] = {
      {PALError::invalidHeader, "PAL file is neither a JASC-PAL text nor a RIFF PAL file."},
      {PALError::unsupportedVersion, "Unsupported PAL file version."},
      {PALError::invalidColorCount, "PAL color count is not a number."},
      {PALError::invalidColor, "PAL color line is not three values from 0 to 255."},
      {PALError::truncatedData, "PAL file is truncated or corrupt."},
  };
  for (const auto& [value, text] : cases) EXPECT_STREQ(PALError(value).what(), text);
}

TEST(PALImporter, ImportByExtension) {
  test::TemporaryFolder folder;
  const std::string path = folder.file("Retro.old.PAL");
  test::writeText(path, "JASC-PAL\n0100\n1\n1 2 3\n");
  const ImportResult result = PaletteFileService::import(platform::URL::fileURL(path));
  EXPECT_EQ(result.sourceFormat, "PAL");
  EXPECT_EQ(result.palette.name, "Retro.old");
  EXPECT_TRUE(PaletteFileService::canImport("pal"));
  EXPECT_THROW(PaletteFileService::importData(test::bytes("GIMP Palette\n"), "pal", "x", ImportOptions{}), PALError);
  EXPECT_THROW_WITH(
      PALImporter::importPalette(platform::URL::fileURL(folder.file("missing.pal"))), platform::CocoaError,
      [](const platform::CocoaError& error) { EXPECT_EQ(error.code, platform::CocoaError::fileReadNoSuchFile); });
}

// The three sample palettes, in the fixtures and the shared samples; their
// colours are the published ones of PICO-8, DawnBringer 16 and Sweetie 16.
TEST(PALImporterSamples, Files) {
  const struct {
    const char* file;
    std::vector<std::string> colors;
  } samples[] = {
      {"pico-8_jasc_crlf.pal",
       {"#000000", "#1D2B53", "#7E2553", "#008751", "#AB5236", "#5F574F", "#C2C3C7", "#FFF1E8", "#FF004D", "#FFA300",
        "#FFEC27", "#00E436", "#29ADFF", "#83769C", "#FF77A8", "#FFCCAA"}},
      {"db16_jasc_lf.pal",
       {"#140C1C", "#442434", "#30346D", "#4E4A4E", "#854C30", "#346524", "#D04648", "#757161", "#597DCE", "#D27D2C",
        "#8595A1", "#6DAA2C", "#D2AA99", "#6DC2CA", "#DAD45E", "#DEEED6"}},
      {"sweetie-16_riff.pal",
       {"#1A1C2C", "#5D275D", "#B13E53", "#EF7D57", "#FFCD75", "#A7F070", "#38B764", "#257179", "#29366F", "#3B5DC9",
        "#41A6F6", "#73EFF7", "#F4F4F4", "#94B0C2", "#566C86", "#333C57"}},
  };
  std::vector<std::filesystem::path> folders = {std::filesystem::path(VANTEL_FIXTURES_DIR) / "pal"};
  const auto shared = std::filesystem::path(VANTEL_SHARED_DIR) / "samples" / "pal";
  if (std::filesystem::exists(shared)) folders.push_back(shared);
  for (const auto& folder : folders) {
    for (const auto& sample : samples) {
      const std::string path = (folder / sample.file).string();
      const ImportResult result = PaletteFileService::import(platform::URL::fileURL(path));
      EXPECT_EQ(result.palette.name, std::filesystem::path(sample.file).stem().string());
      EXPECT_EQ(result.importedCount, 16) << path;
      EXPECT_EQ(hexes(result), sample.colors) << path;
    }
  }
}

}  // namespace
