#include <charconv>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vantel/core/documents/palette_import.hpp"
#include "vantel/core/importers/gpl_importer.hpp"
#include "vantel/platform/foundation/cocoa_error.hpp"
#include "tests/support/test_support.hpp"

using namespace vantel;
using GPLError = GPLImporter::GPLError;

namespace {

ImportResult import(std::string_view text) { return GPLImporter::importPalette(test::bytes(text), "Source"); }

// "#RRGGBB", then " 'name'" when named, then the opacity when not 1.
std::string describe(const PaletteColor& color) {
  std::string out = color.hex;
  if (color.name) out += " '" + *color.name + "'";
  if (color.opacity != 1.0) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, color.opacity, std::chars_format::fixed, 3).ptr;
    out += " " + std::string(buffer, end);
  }
  return out;
}

std::vector<std::string> described(const ImportResult& result) {
  std::vector<std::string> out;
  for (const auto& color : result.palette.colors) out.push_back(describe(color));
  return out;
}

TEST(GPLImporter, FromAFile) {
  test::TemporaryFolder folder;
  const std::string path = folder.file("Brand Colours.old.gpl");
  test::writeText(path, "GIMP Palette\nColumns: 2\n#\n255   0   0\tRed\n  0 128 255\tUntitled\n");
  const ImportResult result = GPLImporter::importPalette(platform::URL::fileURL(path));
  EXPECT_EQ(result.palette.name, "Brand Colours.old");  // no Name: line
  EXPECT_EQ(result.sourceFormat, "GPL");
  EXPECT_EQ(result.importedCount, 2);
  EXPECT_EQ(described(result), (std::vector<std::string>{"#FF0000 'Red'", "#0080FF"}));
  EXPECT_EQ(result.palette.colors[0].colorSpace, PaletteColorSpace::srgb);
  EXPECT_NE(result.palette.colors[0].id, result.palette.colors[1].id);
  EXPECT_FALSE(result.palette.isFavorite);
  try {
    GPLImporter::importPalette(platform::URL::fileURL(folder.file("missing.gpl")));
    FAIL();
  } catch (const platform::CocoaError& error) {
    EXPECT_EQ(error.code, platform::CocoaError::fileReadNoSuchFile);
  }
}

TEST(GPLImporter, Header) {
  const struct {
    const char* what;
    std::string_view text;
    bool valid;
  } cases[] = {
      {"header alone", "GIMP Palette", true},
      {"header and LF", "GIMP Palette\n", true},
      {"text after the header word", "GIMP Palette v2\r\n", true},
      {"byte-order mark", "\xEF\xBB\xBFGIMP Palette\n", true},
      {"empty", "", false},
      {"byte-order mark alone", "\xEF\xBB\xBF", false},
      {"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBFGIMP Palette\n", false},
      {"lower case", "GIMP palette\n", false},
      {"leading blank", " GIMP Palette\n", false},
      {"blank first line", "\nGIMP Palette\n", false},
      {"cut short", "GIMP Palett", false},
      {"another format", "JASC-PAL\n0100\n", false},
      {"UTF-16", std::string_view("\xFF\xFEG\0I\0M\0P\0", 10), false},
  };
  for (const auto& c : cases) {
    try {
      const ImportResult result = import(c.text);
      EXPECT_TRUE(c.valid) << c.what;
      EXPECT_EQ(result.importedCount, 0) << c.what;
    } catch (const GPLError& error) {
      EXPECT_FALSE(c.valid) << c.what;
      EXPECT_EQ(error.value, GPLError::invalidHeader) << c.what;
    }
  }
}

TEST(GPLImporter, PaletteName) {
  const struct {
    std::string_view text;
    const char* name;
  } cases[] = {
      {"GIMP Palette\nName: Warm\n", "Warm"},
      {"GIMP Palette\nName:\t Warm  Tones \t\r\n", "Warm  Tones"},
      {"GIMP Palette\nName:Warm\n", "Warm"},
      {"GIMP Palette\nName:   \n", "Source"},  // empty after trimming: the base name
      {"GIMP Palette\nColumns: 3\nName: Later\nName: Ignored\n", "Later"},
      {"GIMP Palette\nname: lower case is no keyword\n", "Source"},
      {"GIMP Palette\nName: Caf\xC3\xA9 \xFF\n", "Caf\u00E9 \uFFFD"},
      {"GIMP Palette\n", "Source"},
  };
  for (const auto& c : cases) EXPECT_EQ(import(c.text).palette.name, c.name) << c.text;
}

TEST(GPLImporter, Lines) {
  const struct {
    const char* what;
    std::string_view body;  // after the header line
    std::vector<std::string> colors;
  } cases[] = {
      {"spaces and tabs", "  0  31  63\tNavy\n0\t116\t217\tBlue\n", {"#001F3F 'Navy'", "#0074D9 'Blue'"}},
      {"name is the rest, trimmed", "1 2 3    Sky  Blue (#87CEEB) \t\n", {"#010203 'Sky  Blue (#87CEEB)'"}},
      {"no name", "10 20 30\n10 20 30 \t \n", {"#0A141E", "#0A141E"}},
      {"GIMP's placeholder",
       "1 1 1 Untitled\n2 2 2 untitled\n3 3 3 Untitled 2\n",
       {"#010101", "#020202 'untitled'", "#030303 'Untitled 2'"}},
      {"comments, blanks, keywords",
       "Name: N\nColumns: 0\n#\n# 1 2 3 commented\n\n   \n \t# indented\n4 5 6\n",
       {"#040506"}},
      {"clamped", "300 -5 +7\n256 255 -0\n", {"#FF0007", "#FFFF00"}},
      {"many digits",
       "99999999999999999999999999999999 0000000000000000000000000000042 -99999999999999999999\n",
       {"#FF2A00"}},
      {"not colour lines",
       "1 2\n1 2 3x\n1,2,3\n1.5 2 3\n- 2 3\n+ 2 3\na b c\n0x10 0 0\n1 2 3,name\n7 8 9\n",
       {"#070809"}},
      {"a fourth number is part of the name", "1 2 3 4 Name\n", {"#010203 '4 Name'"}},
      {"CRLF", "1 1 1 A\r\n2 2 2 B\r\n", {"#010101 'A'", "#020202 'B'"}},
      {"CR", "1 1 1 A\r2 2 2 B\r", {"#010101 'A'", "#020202 'B'"}},
      {"mixed ends, blank CR lines", "1 1 1 A\r\r\n\n\r2 2 2 B\n\r3 3 3", {"#010101 'A'", "#020202 'B'", "#030303"}},
      {"no final line end", "9 9 9 Last", {"#090909 'Last'"}},
      {"invalid UTF-8 in a name",
       "1 2 3 Caf\xC3\xA9 \xC3\x28 \xED\xA0\x80!\n",
       {"#010203 'Caf\u00E9 \uFFFD( \uFFFD\uFFFD\uFFFD!'"}},
      {"NUL in a name", std::string_view("1 2 3 a\0b\n", 10), {std::string("#010203 'a\0b'", 13)}},
      // Aseprite's extension: an opacity after the channels, when present.
      {"RGBA channels",
       "Channels: RGBA\n0 0 0 0 Transparent\n255 0 0 Opaque Red\n10 20 30 128\n1 2 3 999 Big\n",
       {"#000000 'Transparent' 0.000", "#FF0000 'Opaque Red'", "#0A141E 0.502", "#010203 'Big'"}},
      {"RGB channels", "Channels: RGB\n1 2 3 4 N\n", {"#010203 '4 N'"}},
      {"channels switch later",
       "1 2 3 4\nChannels: RGBA\n1 2 3 4\nChannels: RGB\n1 2 3 4\n",
       {"#010203 '4'", "#010203 0.016", "#010203 '4'"}},
  };
  for (const auto& c : cases) {
    const ImportResult result = import("GIMP Palette\n" + std::string(c.body));
    EXPECT_EQ(described(result), c.colors) << c.what;
    EXPECT_EQ(result.importedCount, static_cast<std::int64_t>(c.colors.size())) << c.what;
  }
}

TEST(GPLImporter, EveryChannelValueKeepsItsByte) {
  std::string text = "GIMP Palette\n";
  for (int k = 0; k < 256; ++k)
    text += std::to_string(k) + " " + std::to_string(255 - k) + " " + std::to_string(k) + "\n";
  const ImportResult result = import(text);
  ASSERT_EQ(result.importedCount, 256);
  static constexpr char digits[] = "0123456789ABCDEF";
  for (int k = 0; k < 256; ++k) {
    const std::string byte = {digits[k >> 4], digits[k & 15]};
    const std::string inverse = {digits[(255 - k) >> 4], digits[(255 - k) & 15]};
    EXPECT_EQ(result.palette.colors[k].hex, "#" + byte + inverse + byte);
  }
}

TEST(GPLImporter, ErrorDescription) {
  EXPECT_STREQ(GPLError(GPLError::invalidHeader).what(), "Invalid GPL file header.");
  EXPECT_EQ(GPLError(GPLError::invalidHeader), GPLError(GPLError::invalidHeader));
}

TEST(GPLImporter, ImportByExtension) {
  test::TemporaryFolder folder;
  const std::string path = folder.file("Warm.GPL");
  test::writeText(path, "GIMP Palette\n1 2 3\n");
  const ImportResult byURL = PaletteFileService::import(platform::URL::fileURL(path));
  EXPECT_EQ(byURL.sourceFormat, "GPL");
  EXPECT_EQ(byURL.palette.name, "Warm");
  EXPECT_EQ(byURL.importedCount, 1);
  EXPECT_TRUE(PaletteFileService::canImport("Gpl"));
  const ImportResult withOptions = PaletteFileService::import(platform::URL::fileURL(path), ImportOptions{});
  EXPECT_EQ(withOptions.sourceFormat, "GPL");
  EXPECT_EQ(withOptions.palette.name, "Warm");
  EXPECT_THROW(PaletteFileService::importData(test::bytes("JASC-PAL\n"), "gpl", "x", ImportOptions{}), GPLError);
}

// Real files: name, count, and a few colours known from the files.
struct Sample {
  const char* file;
  const char* name;
  std::int64_t count;
  std::size_t index;
  const char* color;  // as `describe` gives it
};

void checkSample(const std::filesystem::path& folder, const Sample& sample) {
  const ImportResult result = GPLImporter::importPalette(platform::URL::fileURL((folder / sample.file).string()));
  EXPECT_EQ(result.palette.name, sample.name) << sample.file;
  EXPECT_EQ(result.importedCount, sample.count) << sample.file;
  ASSERT_LT(sample.index, result.palette.colors.size()) << sample.file;
  EXPECT_EQ(describe(result.palette.colors[sample.index]), sample.color) << sample.file;
}

TEST(GPLImporterSamples, Fixtures) {
  const std::filesystem::path folder = std::filesystem::path(VANTEL_FIXTURES_DIR) / "gpl";
  const Sample samples[] = {
      // right-aligned numbers, tabs, no final line end
      {"base16-railscasts_tabs.gpl", "Base16 Railscasts", 16, 0, "#2B2B2B 'base00'"},
      {"base16-railscasts_tabs.gpl", "Base16 Railscasts", 16, 15, "#BC9458 'base0F'"},
      // Columns: 0, a lone #, runs of spaces before the names
      {"open-color-1.9.1_columns0.gpl", "Open Color Palette 1.9.1", 130, 0, "#F8F9FA 'gray0'"},
      {"open-color-1.9.1_columns0.gpl", "Open Color Palette 1.9.1", 130, 129, "#D9480F 'orange9'"},
      // every colour named Untitled
      {"mypaint-data_Zenburn.gpl", "Zenburn", 14, 0, "#F0DFAF"},
      {"mypaint-data_Zenburn.gpl", "Zenburn", 14, 13, "#FFCFAF"},
      // named and unnamed lines mixed
      {"mypaint-data_Greys16.gpl", "Greyscale 16", 16, 0, "#000000 'Black'"},
      {"mypaint-data_Greys16.gpl", "Greyscale 16", 16, 1, "#111111"},
      {"mypaint-data_Greys16.gpl", "Greyscale 16", 16, 6, "#666666 '40% grey'"},
  };
  for (const auto& sample : samples) checkSample(folder, sample);
}

TEST(GPLImporterSamples, SharedSamples) {
  const std::filesystem::path folder = std::filesystem::path(VANTEL_SHARED_DIR) / "samples" / "gpl";
  VANTEL_REQUIRE_PATH(folder);
  const Sample samples[] = {
      {"base16-railscasts_tabs.gpl", "Base16 Railscasts", 16, 8, "#DA4939 'base08'"},
      {"catppuccin-mocha.gpl", "Catppuccin Mocha", 26, 0, "#F5E0DC 'f5e0dc'"},
      {"catppuccin-mocha.gpl", "Catppuccin Mocha", 26, 25, "#11111B '11111b'"},
      {"colors-css.gpl", "colors.css", 17, 0, "#001F3F 'Navy'"},
      {"gimp-data_Bears.gpl", "Bears", 256, 0, "#080808 'grey3'"},
      {"gimp-data_Bears.gpl", "Bears", 256, 1, "#442C2C"},
      {"gimp-data_Default.gpl", "Default", 23, 0, "#FF0000 'Red'"},
      {"gimp-data_Ega.gpl", "Ega", 240, 1, "#A800A8"},
      {"gimp-data_Named_Colors.gpl", "Named Colors", 448, 0, "#FFFAFA 'snow (255 250 250)'"},
      {"gimp-data_Tango.gpl", "Tango Icon Theme", 27, 0, "#FCE94F 'Butter 1'"},
      {"gimp-data_Web.gpl", "Web", 216, 0, "#FFFFFF"},
      {"inkscape_Android-icon-palette.gpl", "Android icon palette", 15, 14, "#CC0000"},
      {"inkscape_Bootstrap5.gpl", "Bootstrap 5", 90, 0, "#05285B"},
      {"inkscape_GNOME_HIG.gpl", "GNOME HIG Colors", 45, 0, "#99C1F1 'Blue 1'"},
      {"inkscape_inkscape.gpl", "Inkscape default", 431, 1, "#1A1A1A '90% Gray'"},
      {"inkscape_inkscape.gpl", "Inkscape default", 431, 430, "#E3DBDE"},
      {"inkscape_svg.gpl", "SVG", 139, 0, "#000000 'black (#000000)'"},
      {"krita-data_default.gpl", "Default", 120, 0, "#FFFFFF 'White 100%'"},
      {"krita-data_pixelart-16.gpl", "PixelArt 16", 17, 1, "#140C1C 'Haiti'"},
      {"krita-data_swatch-cmyk.gpl", "Swatch CMYK", 680, 6, "#FFF200"},
      {"krita-data_swatch-cmyk.gpl", "Swatch CMYK", 680, 678, "#211E20"},
      {"mypaint-data_Greys16.gpl", "Greyscale 16", 16, 15, "#FFFFFF 'White'"},
      {"mypaint-data_MyPaint_Default.gpl", "MyPaint Default", 77, 1, "#262626 'Gray 15'"},
      {"mypaint-data_Tango_Palette.gpl", "Tango Icon Theme Palette", 27, 0, "#FCE94F 'Butter 1'"},
      {"mypaint-data_Watercolor.gpl", "Watercolor (tigert)", 24, 0, "#D6C248"},
      {"mypaint-data_Zenburn.gpl", "Zenburn", 14, 1, "#333333"},
      {"open-color-1.9.1_columns0.gpl", "Open Color Palette 1.9.1", 130, 7, "#495057 'gray7'"},
  };
  for (const auto& sample : samples) checkSample(folder, sample);

  // Krita's CMYK swatches name every colour Untitled: none keeps a name.
  const ImportResult cmyk =
      GPLImporter::importPalette(platform::URL::fileURL((folder / "krita-data_swatch-cmyk.gpl").string()));
  for (const auto& color : cmyk.palette.colors) EXPECT_FALSE(color.name);
}

}  // namespace
