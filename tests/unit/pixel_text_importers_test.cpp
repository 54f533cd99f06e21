// The two pixel-art texts of one colour a line: lospec's .hex and
// Paint.NET's .txt.
#include <charconv>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vantel/core/documents/palette_import.hpp"
#include "vantel/core/importers/hex_importer.hpp"
#include "vantel/core/importers/paint_net_importer.hpp"
#include "vantel/platform/foundation/cocoa_error.hpp"
#include "tests/support/expect_throw_with.hpp"
#include "tests/support/test_support.hpp"

using namespace vantel;
using HEXError = HEXImporter::HEXError;
using PaintNETError = PaintNETImporter::PaintNETError;

namespace {

// "#RRGGBB", then the opacity with three decimals when it is not 1.
std::vector<std::string> described(const ImportResult& result) {
  std::vector<std::string> out;
  for (const auto& color : result.palette.colors) {
    std::string text = color.hex;
    if (color.opacity != 1.0) {
      char buffer[32];
      const auto end = std::to_chars(buffer, buffer + sizeof buffer, color.opacity, std::chars_format::fixed, 3).ptr;
      text += " " + std::string(buffer, end);
    }
    out.push_back(text);
  }
  return out;
}

const std::vector<std::string> pico8 = {"#000000", "#1D2B53", "#7E2553", "#008751", "#AB5236", "#5F574F",
                                        "#C2C3C7", "#FFF1E8", "#FF004D", "#FFA300", "#FFEC27", "#00E436",
                                        "#29ADFF", "#83769C", "#FF77A8", "#FFCCAA"};

std::vector<std::filesystem::path> sampleFolders(const char* format) {
  std::vector<std::filesystem::path> folders = {std::filesystem::path(VANTEL_FIXTURES_DIR) / format};
  const auto shared = std::filesystem::path(VANTEL_SHARED_DIR) / "samples" / format;
  if (std::filesystem::exists(shared)) folders.push_back(shared);
  return folders;
}

TEST(HEXImporter, Lines) {
  const struct {
    const char* what;
    std::string_view text;
    std::vector<std::string> colors;
  } cases[] = {
      {"lower case, LF", "ff0000\n00ff7f\n", {"#FF0000", "#00FF7F"}},
      {"upper case, CRLF, no final end", "FF0000\r\nABCDEF", {"#FF0000", "#ABCDEF"}},
      {"leading #", "#102030\n", {"#102030"}},
      {"blank lines and blanks", "\n  \n\t0a0b0c \n\r\n\r0d0e0f\n\n", {"#0A0B0C", "#0D0E0F"}},
      {"byte-order mark",
       "\xEF\xBB\xBF"
       "010203\n",
       {"#010203"}},
  };
  for (const auto& c : cases) {
    const ImportResult result = HEXImporter::importPalette(test::bytes(c.text), "Source");
    EXPECT_EQ(described(result), c.colors) << c.what;
    EXPECT_EQ(result.importedCount, static_cast<std::int64_t>(c.colors.size())) << c.what;
    EXPECT_EQ(result.palette.name, "Source") << c.what;
    EXPECT_EQ(result.sourceFormat, "HEX") << c.what;
    for (const auto& color : result.palette.colors) EXPECT_FALSE(color.name) << c.what;
  }
}

TEST(HEXImporter, ALineThatIsNoColourRefusesTheFile) {
  const struct {
    std::string_view text;
    HEXError::Case error;
  } cases[] = {
      {"", HEXError::noColors},
      {"\n \r\n\t\n", HEXError::noColors},
      {"\xEF\xBB\xBF", HEXError::noColors},
      {"ff0000\nnot a colour\n", HEXError::invalidColorLine},
      {"fff\n", HEXError::invalidColorLine},
      {"ff0000ff\n", HEXError::invalidColorLine},
      {"##ff0000\n", HEXError::invalidColorLine},
      {"# ff0000\n", HEXError::invalidColorLine},
      {"gg0000\n", HEXError::invalidColorLine},
      {"ff 00 00\n", HEXError::invalidColorLine},
      {"ff0000 red\n", HEXError::invalidColorLine},
      {"; paint.net Palette File\nFF000000\n", HEXError::invalidColorLine},
      {":10010000214601360121470136007EFE09D2190140\n", HEXError::invalidColorLine},  // Intel HEX
  };
  for (const auto& c : cases)
    EXPECT_THROW_WITH(HEXImporter::importPalette(test::bytes(c.text), "x"), HEXError,
                      [&](const HEXError& error) { EXPECT_EQ(error.value, c.error) << c.text; });
  EXPECT_STREQ(HEXError(HEXError::invalidColorLine).what(), "HEX palette line is not a six-digit hex color.");
  EXPECT_STREQ(HEXError(HEXError::noColors).what(), "HEX palette holds no colors.");
}

TEST(PaintNETImporter, Lines) {
  const struct {
    const char* what;
    std::string_view text;
    const char* name;
    std::vector<std::string> colors;
  } cases[] = {
      {"header, name, colours",
       ";paint.net Palette File\r\n;Palette Name: Warm Tones\r\n;Colors: 2\r\nFFFF0000\r\n800080ff\r\n",
       "Warm Tones",
       {"#FF0000", "#0080FF 0.502"}},
      {"no name comment", "FF010203\n", "Source", {"#010203"}},
      {"empty name", ";Palette Name:   \nFF010203\n", "Source", {"#010203"}},
      {"name key in any case, blanks", "  ; palette name:\tCool \nFF010203\n", "Cool", {"#010203"}},
      {"the first name counts", ";Palette Name: A\n;Palette Name: B\nFF010203\n", "A", {"#010203"}},
      {"invalid UTF-8 in the name", ";Palette Name: Caf\xC3\xA9 \xFF\nFF010203\n", "Caf\u00E9 \uFFFD", {"#010203"}},
      {"opacity 0", "00FFFFFF\n", "Source", {"#FFFFFF 0.000"}},
      {"byte-order mark, CR", "\xEF\xBB\xBF;x\rFF0A0B0C\r", "Source", {"#0A0B0C"}},
      {"commented colours", ";FF000000\nFF111111\n", "Source", {"#111111"}},
      {"lines that are no colour are passed over, as Paint.NET does",
       "FF111111\nFFF\n#FF222222\nFF 22 22 22\nnot a colour\n FF333333 \n",
       "Source",
       {"#111111", "#333333"}},
  };
  for (const auto& c : cases) {
    const ImportResult result = PaintNETImporter::importPalette(test::bytes(c.text), "Source");
    EXPECT_EQ(result.palette.name, c.name) << c.what;
    EXPECT_EQ(described(result), c.colors) << c.what;
    EXPECT_EQ(result.importedCount, static_cast<std::int64_t>(c.colors.size())) << c.what;
    EXPECT_EQ(result.sourceFormat, "Paint.NET") << c.what;
  }
}

TEST(PaintNETImporter, ATextWithoutColourLinesIsRefused) {
  const std::string_view texts[] = {"",
                                    "\n\n",
                                    ";paint.net Palette File\n;Palette Name: Empty\n",
                                    "Just some notes.\nNothing else.\n",
                                    "FF0000\n00FF00\n",
                                    std::string_view("\0\0\0\0\0\0\0\0", 8)};
  for (const std::string_view text : texts)
    EXPECT_THROW_WITH(PaintNETImporter::importPalette(test::bytes(text), "x"), PaintNETError,
                      [&](const PaintNETError& error) { EXPECT_EQ(error.value, PaintNETError::noColors) << text; });
  EXPECT_STREQ(PaintNETError(PaintNETError::noColors).what(), "Paint.NET palette holds no AARRGGBB color lines.");
}

TEST(PaintNETImporter, HeaderRecognition) {
  const struct {
    std::string_view text;
    bool header;
  } cases[] = {
      {";paint.net Palette File\n", true},
      {"; Paint.NET palette file\r\n", true},
      {"\xEF\xBB\xBF;paint.net Palette File", true},
      {";paint.net", false},
      {";Palette Name: X\n;paint.net Palette File\n", false},
      {" ;paint.net Palette File\n", false},
      {"FF000000\n", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(PaintNETImporter::hasHeader(c.text), c.header) << c.text;
}

TEST(PixelTextImporters, KeepTheFirstColoursAndCountThemAll) {
  std::string hex, txt;
  for (int i = 0; i < 100; ++i) {
    const std::string byte = {"0123456789ABCDEF"[i >> 4], "0123456789ABCDEF"[i & 15]};
    hex += byte + "0000\n";
    txt += "FF" + byte + "0000\n";
  }
  const ImportOptions three{.maximumColors = 3};
  const std::vector<std::string> first = {"#000000", "#010000", "#020000"};
  const ImportResult fromHex = HEXImporter::importPalette(test::bytes(hex), "x", three);
  EXPECT_EQ(fromHex.importedCount, 100);
  EXPECT_EQ(described(fromHex), first);
  const ImportResult fromTxt = PaintNETImporter::importPalette(test::bytes(txt), "x", three);
  EXPECT_EQ(fromTxt.importedCount, 100);
  EXPECT_EQ(described(fromTxt), first);
  // Beyond the colours kept, a bad line still refuses a .hex file.
  EXPECT_THROW(HEXImporter::importPalette(test::bytes(hex + "bad\n"), "x", three), HEXError);
}

TEST(PixelTextImporters, ImportByExtension) {
  test::TemporaryFolder folder;
  test::writeText(folder.file("Retro.HEX"), "010203\n");
  test::writeText(folder.file("Retro.Txt"), "FF010203\n");
  const ImportResult hex = PaletteFileService::import(platform::URL::fileURL(folder.file("Retro.HEX")));
  EXPECT_EQ(hex.sourceFormat, "HEX");
  EXPECT_EQ(hex.palette.name, "Retro");
  const ImportResult txt = PaletteFileService::import(platform::URL::fileURL(folder.file("Retro.Txt")));
  EXPECT_EQ(txt.sourceFormat, "Paint.NET");
  EXPECT_EQ(txt.palette.name, "Retro");
  EXPECT_THROW(PaletteFileService::importData(test::bytes("GIMP Palette\n"), "hex", "x", ImportOptions{}), HEXError);
  EXPECT_THROW(PaletteFileService::importData(test::bytes("GIMP Palette\n"), "txt", "x", ImportOptions{}),
               PaintNETError);
  for (const char* missing : {"missing.hex", "missing.txt"})
    EXPECT_THROW_WITH(
        PaletteFileService::import(platform::URL::fileURL(folder.file(missing))), platform::CocoaError,
        [](const platform::CocoaError& error) { EXPECT_EQ(error.code, platform::CocoaError::fileReadNoSuchFile); });
}

TEST(PixelTextImportersSamples, Files) {
  for (const auto& folder : sampleFolders("hex")) {
    const ImportResult result =
        HEXImporter::importPalette(platform::URL::fileURL((folder / "pico-8_lospec.hex").string()));
    EXPECT_EQ(result.palette.name, "pico-8_lospec");
    EXPECT_EQ(result.importedCount, 16);
    EXPECT_EQ(described(result), pico8);
  }
  for (const auto& folder : sampleFolders("txt")) {
    const std::string path = (folder / "pico-8_paintnet.txt").string();
    EXPECT_TRUE(PaintNETImporter::hasHeader(test::readText(path)));
    const ImportResult result = PaintNETImporter::importPalette(platform::URL::fileURL(path));
    EXPECT_EQ(result.palette.name, "PICO-8");
    EXPECT_EQ(result.importedCount, 16);
    EXPECT_EQ(described(result), pico8);
  }
}

}  // namespace
