#include <filesystem>

#include <gtest/gtest.h>

#include "vantel/core/color/color_text.hpp"
#include "vantel/core/color/hex_form.hpp"
#include "vantel/core/exporters/exporter.hpp"
#include "vantel/core/importers/css_importer.hpp"
#include "tests/support/expect_throw_with.hpp"
#include "tests/support/test_support.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

using namespace vantel;
using CSSImporter::Dialect;
using CSSError = CSSImporter::CSSError;

namespace {

// "name=hex@opacity" for each colour.
std::vector<std::string> summary(const ImportResult& result) {
  std::vector<std::string> out;
  for (const auto& color : result.palette.colors) {
    char opacity[32];
    std::snprintf(opacity, sizeof opacity, "%g", color.opacity);
    out.push_back(color.name.value_or("") + "=" + color.hex + "@" + opacity);
  }
  return out;
}

ImportResult read(std::string_view text, Dialect dialect) {
  return CSSImporter::importPalette(test::bytes(text), "sheet", dialect);
}

TEST(CSSImporter, CustomPropertiesWhoseValueIsOneColour) {
  const std::string sheet =
      "\xEF\xBB\xBF@charset \"UTF-8\";\n"
      "/* --commented: #111111; */\n"
      ":root {\n"
      "  --hex: #f80;\n"
      "  --Upper_Case: #FF800080 !important;\n"
      "  --named: RebeccaPurple;\n"
      "  --clear: transparent;\n"
      "  --functions: hsl(30 100% 50% / 0.5);\n"
      "  --lab: lab(50% 40 30); --p3: color(display-p3 1 0 0)\n"
      "}\n"
      ".a { color: #222222; --in-rule: rgb(0 0 255) }\n"
      "@media (min-width: 1px) { :root { --in-media: oklch(1 0 0); } }\n"
      ".b { --hex: #000000; }\n"  // declared again: the first stays
      ":root {\n"
      "  --size: 4px;\n"
      "  --reference: var(--hex);\n"
      "  --two: #fff #000;\n"
      "  --not-hex: #ggg;\n"
      "  --word: add;\n"
      "  --string: \"#333333\";\n"
      "  --gradient: linear-gradient(#fff, #000);\n"
      "  --empty: ;\n"
      "  --/* odd */spaced  : #444444;\n"
      "}\n"
      "a::after { content: \"--quoted: #555555;\" }\n";
  const ImportResult result = read(sheet, Dialect::css);
  EXPECT_EQ(result.sourceFormat, "CSS");
  EXPECT_EQ(result.palette.name, "sheet");
  EXPECT_EQ(summary(result),
            (std::vector<std::string>{"hex=#FF8800@1", "Upper_Case=#FF8000@0.501961", "named=#663399@1",
                                      "clear=#000000@0", "functions=#FF8000@0.5", "lab=#BB5846@1", "p3=#FF0B0C@1",
                                      "in-rule=#0000FF@1", "in-media=#FFFFFF@1"}));
  EXPECT_EQ(result.importedCount, 9);
  const ImportResult few = CSSImporter::importPalette(test::bytes(sheet), "sheet", Dialect::css, {.maximumColors = 2});
  EXPECT_EQ(few.palette.colors.size(), 2u);
  EXPECT_EQ(few.importedCount, 9);
}

// Enough names for the set of names seen to grow several times over, each
// declared again after all the others or straight after itself.
TEST(CSSImporter, EachNameKeepsItsFirstColourAmongMany) {
  std::string later = ":root {";
  for (const char* value : {"#000001", "#000002"})
    for (int i = 0; i < 3000; ++i) later += " --c" + std::to_string(i) + ": " + value + ";";
  std::string twice = ":root {";
  for (int i = 0; i < 3000; ++i)
    for (const char* value : {"#000001", "#000002"}) twice += " --c" + std::to_string(i) + ": " + value + ";";
  for (const std::string& sheet : {later, twice}) {
    const ImportResult result = read(sheet + "}", Dialect::css);
    ASSERT_EQ(result.palette.colors.size(), 3000u);
    EXPECT_EQ(result.importedCount, 3000);
    for (int i = 0; i < 3000; ++i) {
      EXPECT_EQ(result.palette.colors[static_cast<std::size_t>(i)].name, "c" + std::to_string(i));
      EXPECT_EQ(result.palette.colors[static_cast<std::size_t>(i)].hex, "#000001");
    }
  }
}

// Hex values and plain names are read without the general colour and
// UTF-8 passes; each must come out as those passes make it.
TEST(CSSImporter, HexValuesAndNamesAsTheGeneralPassesReadThem) {
  std::vector<std::string> values = {
      "#",         "#f",        "#ff",    "#fffff",   "#fffffff",        "#fffffffff", "#ggg",  "#ff8g00",
      "##fff",     "#-ff",      "#12 34", "#fff(",    "#ff\xC3\xA9\x66", "  #AbC  ",   "#aBcD", "#f80",
      "#FF800080", "#00000000", "#fff0",  "#\t\nfff", "#fff\f",          "#0123456",   "fff",   "#FfFfFf"};
  char text[16];
  for (int byte = 0; byte < 256; ++byte) {
    std::snprintf(text, sizeof text, "#%02x%02X%02x", byte, 255 - byte, byte ^ 0x5A);
    values.push_back(text);
    std::snprintf(text, sizeof text, "#%02X%02x%02X%02x", byte ^ 0xA5, byte, 255 - byte, byte);
    values.push_back(text);
  }
  for (int digit = 0; digit < 16; ++digit) {
    std::snprintf(text, sizeof text, "#%x%X%x", digit, 15 - digit, digit ^ 5);
    values.push_back(text);
    std::snprintf(text, sizeof text, "#%X%x%X%x", digit ^ 10, digit, 15 - digit, digit);
    values.push_back(text);
  }
  for (const std::string& value : values) {
    for (const std::string flags : {"", " !important"}) {
      const auto expected = ColorEngine::readCSSColor(value);
      const std::string sheet = "--c: " + value + flags + ";";
      if (!expected) {
        EXPECT_THROW(read(sheet, Dialect::css), CSSError) << value;
        continue;
      }
      const ImportResult result = read(sheet, Dialect::css);
      ASSERT_EQ(result.palette.colors.size(), 1u) << value;
      EXPECT_EQ(result.palette.colors[0].hex, ColorEngine::hex({expected->r, expected->g, expected->b, 1.0})) << value;
      EXPECT_EQ(result.palette.colors[0].opacity, expected->a) << value;
    }
  }
  for (const std::string name :
       {"plain", "caf\xC3\xA9", "bad\xFF", "cut\xE2\x82", "\xF0\x9F\x8E\xA8-ink", "ab\xC3\xA9-longer-than-sixteen"}) {
    const ImportResult result = read("--" + name + ": #123;", Dialect::css);
    ASSERT_EQ(result.palette.colors.size(), 1u) << name;
    EXPECT_EQ(result.palette.colors[0].name, platform::unicode::repairedUTF8(name)) << name;
  }
}

TEST(CSSImporter, SCSSVariablesBesideCustomProperties) {
  const std::string sheet =
      "// $silent: #111111;\n"
      "$primary: #29adff !default;\n"
      "$map: (\"a\": #fff, \"b\": #000);\n"
      "$radius: 3px;\n"
      ":root { --brand: #ff004d; }\n"
      "$muted: rgba(95, 87, 79, 0.5) !global; /* note */\n";
  EXPECT_EQ(summary(read(sheet, Dialect::scss)),
            (std::vector<std::string>{"primary=#29ADFF@1", "brand=#FF004D@1", "muted=#5F574F@0.5"}));
  // In plain CSS "$" starts no variable and "//" no comment.
  EXPECT_EQ(summary(read(sheet, Dialect::css)), (std::vector<std::string>{"brand=#FF004D@1"}));
}

TEST(CSSImporter, WithoutColoursIsAnError) {
  for (const char* sheet : {"", ":root { --size: 4px; }", "a { color: #fff; }", "/* --a: #fff; */", "\x89PNG"}) {
    EXPECT_THROW_WITH(read(sheet, Dialect::scss), CSSError,
                      [&](const CSSError& e) { EXPECT_EQ(e.value, CSSError::noColors) << sheet; });
  }
}

// What the style-sheet exports write reads back to their names and colours.
TEST(CSSImporter, ReadsBackTheStyleSheetExports) {
  const Palette palette("Round trip", {PaletteColor("brand-red", "#D04648"), PaletteColor("half", "#112233", 0.5),
                                       PaletteColor("p3-green", "#00FF00", 1, PaletteColorSpace::displayP3),
                                       PaletteColor("ink", "#000000")});
  for (const auto& [format, dialect] :
       {std::pair{ExportFormat::css, Dialect::css}, {ExportFormat::scss, Dialect::scss}}) {
    const std::string text = Exporter::exportText(palette, format);
    const ImportResult result = read(text, dialect);
    ASSERT_EQ(result.palette.colors.size(), palette.colors.size()) << text;
    for (std::size_t i = 0; i < palette.colors.size(); ++i) {
      EXPECT_EQ(result.palette.colors[i].name, palette.colors[i].name) << text;
      EXPECT_EQ(result.palette.colors[i].hex, palette.colors[i].hex) << text;
      EXPECT_NEAR(result.palette.colors[i].opacity, palette.colors[i].opacity, 0.5 / 255) << text;
    }
  }
}

TEST(CSSImporterSamples, StyleSheets) {
  const auto samples = std::filesystem::path(VANTEL_SHARED_DIR) / "samples" / "css";
  VANTEL_REQUIRE_PATH(samples);
  const ImportResult css =
      CSSImporter::importPalette(platform::URL::fileURL((samples / "synthetic_custom-properties.css").string()));
  EXPECT_EQ(css.palette.name, "synthetic_custom-properties");
  EXPECT_EQ(summary(css), (std::vector<std::string>{"brand-red=#D04648@1", "brand-blue=#597DCE@1", "ink=#140C1C@1",
                                                    "shadow=#000000@0.501961", "paper=#DEEED6@1", "hover=#346524@1"}));
  const ImportResult scss =
      CSSImporter::importPalette(platform::URL::fileURL((samples / "synthetic_variables.scss").string()));
  EXPECT_EQ(scss.palette.name, "synthetic_variables");
  EXPECT_EQ(summary(scss), (std::vector<std::string>{"primary=#29ADFF@1", "secondary=#FF004D@1", "muted=#5F574F@0.5"}));
}

}  // namespace
