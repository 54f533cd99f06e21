#include <cmath>
#include <limits>
#include <regex>

#include <gtest/gtest.h>

#include "vantel/core/exporters/export_names.hpp"
#include "vantel/core/documents/palette_export.hpp"
#include "vantel/core/exporters/exporter.hpp"
#include "vantel/platform/foundation/json_reader.hpp"
#include "tests/support/test_support.hpp"

using namespace vantel;

namespace {

PaletteColor color(std::optional<std::string> name, std::string_view hex, double opacity = 1,
                   PaletteColorSpace space = PaletteColorSpace::srgb) {
  return PaletteColor(std::move(name), hex, opacity, space);
}

// An opaque sRGB colour, a translucent Display P3 one with comment
// breakers in its name, and an unnamed generic RGB one.
Palette small() {
  Palette palette("Warm */ Sunset");
  palette.colors = {color("Sunset Orange", "#FF8000"),
                    color("Haze \"*/\" --", "#3366CC", 0.25, PaletteColorSpace::displayP3),
                    color(std::nullopt, "#00A86B", 1, PaletteColorSpace::genericRGB)};
  return palette;
}

std::vector<std::string> captures(const std::string& text, const std::string& pattern) {
  std::vector<std::string> found;
  const std::regex re(pattern, std::regex::multiline);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
    found.push_back((*it)[1]);
  return found;
}

TEST(Exporters, CSSCustomPropertiesWithDisplayP3BehindSupports) {
  EXPECT_EQ(Exporter::exportText(small(), ExportFormat::css),
            "@charset \"UTF-8\";\n"
            "/* Warm * / Sunset */\n"
            "\n"
            ":root {\n"
            "  --sunset-orange: #FF8000; /* Sunset Orange */\n"
            "  --haze: #3366CC40; /* Haze \"* /\" -- */\n"
            "  --color-3: #00A86B; /* #00A86B */\n"
            "}\n"
            "\n"
            "@supports (color: color(display-p3 0 0 0)) {\n"
            "  :root {\n"
            "    --haze: color(display-p3 0.2499 0.3952 0.7736 / 0.25);\n"
            "  }\n"
            "}\n");
  // Without a P3 colour there is no @supports block.
  Palette srgb("Plain");
  srgb.colors = {color("A", "#010203")};
  EXPECT_EQ(Exporter::exportText(srgb, ExportFormat::css).find("@supports"), std::string::npos);
}

TEST(Exporters, SCSSVariablesAndMap) {
  EXPECT_EQ(Exporter::exportText(small(), ExportFormat::scss),
            "// Warm */ Sunset\n"
            "\n"
            "$sunset-orange: #FF8000; // Sunset Orange\n"
            "$haze: #3366CC40; // Haze \"*/\" --\n"
            "$color-3: #00A86B; // #00A86B\n"
            "\n"
            "$palette: (\n"
            "  \"sunset-orange\": $sunset-orange,\n"
            "  \"haze\": $haze,\n"
            "  \"color-3\": $color-3,\n"
            ");\n");
  EXPECT_EQ(Exporter::exportText(Palette("Empty"), ExportFormat::scss), "// Empty\n\n\n$palette: ();\n");
}

TEST(Exporters, TailwindConfigModule) {
  EXPECT_EQ(Exporter::exportText(small(), ExportFormat::tailwind),
            "// Warm */ Sunset\n"
            "/** @type {import('tailwindcss').Config} */\n"
            "module.exports = {\n"
            "  theme: {\n"
            "    extend: {\n"
            "      colors: {\n"
            "        'warm-sunset': {\n"
            "          'sunset-orange': '#FF8000', // Sunset Orange\n"
            "          'haze': '#3366CC40', // Haze \"*/\" --\n"
            "          'color-3': '#00A86B', // #00A86B\n"
            "        },\n"
            "      },\n"
            "    },\n"
            "  },\n"
            "};\n");
}

// Comments that a toolchain ends early or copies elsewhere: the resource
// compiler copies Android's into R.java's Javadoc, and a style sheet or
// config pasted into an HTML page ends at "</style>" or "</script>".
TEST(Exporters, CommentsHoldNothingThatEndsThemWhereverTheyAreCopied) {
  const std::string name = "a */ b </style> c </script> d -- e \\u000a f";
  Palette palette(name);
  palette.colors = {color(name, "#102030")};
  const struct {
    OutputFormat format;
    std::string comment;
  } rows[] = {
      {ExportFormat::css, "/* a * / b < /style> c < /script> d -- e \\u000a f */"},
      {ExportFormat::scss, "// a */ b < /style> c < /script> d -- e \\u000a f"},
      {ExportFormat::tailwind, "// a */ b < /style> c < /script> d -- e \\u000a f"},
      {ExportFormat::androidXML, "<!-- a * / b </style> c </script> d - - e \\ u000a f -->"},
      {ExtraExportFormat::tailwindTheme, "/* a * / b < /style> c < /script> d -- e \\u000a f */"},
  };
  for (const auto& row : rows) {
    const platform::Data data = PaletteFileService::exportData(palette, row.format);
    const std::string text(data.begin(), data.end());
    // The palette's comment, and the colour's.
    const std::size_t first = text.find(row.comment);
    EXPECT_NE(first, std::string::npos) << text;
    EXPECT_NE(text.find(row.comment, first + 1), std::string::npos) << text;
  }
}

// Tailwind's own colours stay: the palette's are nested under its name.
TEST(Exporters, TailwindNestsColoursUnderThePalettesName) {
  const struct {
    std::string paletteName, key;
  } rows[] = {{"Warm Sunset", "warm-sunset"}, {"", "palette"},        {"😀", "palette"},
              {"Black", "black-palette"},     {"red", "red-palette"}, {"Reds", "reds"}};
  for (const auto& row : rows) {
    Palette palette(row.paletteName);
    palette.colors = {color("Coral", "#FF7F50")};
    EXPECT_NE(Exporter::exportText(palette, ExportFormat::tailwind).find("        '" + row.key + "': {\n"),
              std::string::npos)
        << row.paletteName;
    EXPECT_NE(Exporter::exportText(palette, ExtraExportFormat::tailwindTheme).find("--color-" + row.key + "-coral: "),
              std::string::npos)
        << row.paletteName;
  }
}

TEST(Exporters, TailwindThemeForTailwindFour) {
  EXPECT_EQ(Exporter::exportText(small(), ExtraExportFormat::tailwindTheme),
            "/* Warm * / Sunset */\n"
            "@theme {\n"
            "  --color-warm-sunset-sunset-orange: #FF8000; /* Sunset Orange */\n"
            "  --color-warm-sunset-haze: color(display-p3 0.2499 0.3952 0.7736 / 0.25); /* Haze \"* /\" -- */\n"
            "  --color-warm-sunset-color-3: #00A86B; /* #00A86B */\n"
            "}\n");
}

TEST(Exporters, DesignTokensOfTheW3CFormat) {
  EXPECT_EQ(Exporter::exportText(small(), ExtraExportFormat::designTokens),
            "{\n"
            "  \"warm-sunset\": {\n"
            "    \"$description\": \"Warm *\\/ Sunset\",\n"
            "    \"sunset-orange\": {\n"
            "      \"$type\": \"color\",\n"
            "      \"$value\": {\"colorSpace\": \"srgb\", \"components\": [1, 0.502, 0], \"alpha\": 1, \"hex\": "
            "\"#FF8000\"},\n"
            "      \"$description\": \"Sunset Orange\"\n"
            "    },\n"
            "    \"haze\": {\n"
            "      \"$type\": \"color\",\n"
            "      \"$value\": {\"colorSpace\": \"display-p3\", \"components\": [0.2499, 0.3952, 0.7736], \"alpha\": "
            "0.25, \"hex\": \"#3366CC\"},\n"
            "      \"$description\": \"Haze \\\"*\\/\\\" --\"\n"
            "    },\n"
            "    \"color-3\": {\n"
            "      \"$type\": \"color\",\n"
            "      \"$value\": {\"colorSpace\": \"srgb\", \"components\": [0, 0.6588, 0.4196], \"alpha\": 1, \"hex\": "
            "\"#00A86B\"},\n"
            "      \"$description\": \"#00A86B\"\n"
            "    }\n"
            "  }\n"
            "}\n");
}

TEST(Exporters, SwiftConstantsInTheColoursOwnSpace) {
  EXPECT_EQ(Exporter::exportText(small(), ExportFormat::swift),
            "// Warm */ Sunset\n"
            "\n"
            "import SwiftUI\n"
            "\n"
            "enum WarmSunsetPalette {\n"
            "  /// Sunset Orange\n"
            "  static let sunsetOrange = Color(.sRGB, red: 1, green: 0.502, blue: 0, opacity: 1)\n"
            "  /// Haze \"*/\" --\n"
            "  static let haze = Color(.displayP3, red: 0.2499, green: 0.3952, blue: 0.7736, opacity: 0.25)\n"
            "  /// #00A86B\n"
            "  // Generic RGB: SwiftUI has no such space; these are the colour's sRGB values.\n"
            "  static let color3 = Color(.sRGB, red: 0, green: 0.6588, blue: 0.4196, opacity: 1)\n"
            "\n"
            "  /// Every colour with its name, in palette order.\n"
            "  static let all: [(name: String, color: Color)] = [\n"
            "    (\"Sunset Orange\", sunsetOrange),\n"
            "    (\"Haze \\\"*/\\\" --\", haze),\n"
            "    (\"#00A86B\", color3),\n"
            "  ]\n"
            "}\n");
}

TEST(Exporters, SwiftStringsAndTypeNames) {
  Palette palette("2024 Colours");
  palette.colors = {color("a\\(b) \"c\"\n\r\t\x01 d", "#000000")};
  const std::string swift = Exporter::exportText(palette, ExportFormat::swift);
  EXPECT_NE(swift.find("enum Palette2024ColoursPalette {"), std::string::npos);
  EXPECT_NE(swift.find("(\"a\\\\(b) \\\"c\\\"\\n\\r\\t\\u{01} d\", aBCD),"), std::string::npos) << swift;
  // The doc comment stays on its line.
  EXPECT_NE(swift.find("  /// a\\(b) \"c\"   \x20 d\n"), std::string::npos) << swift;
  EXPECT_NE(Exporter::exportText(Palette("Color"), ExportFormat::swift).find("enum ColorPalette {"), std::string::npos);
  EXPECT_NE(Exporter::exportText(Palette("My Palette"), ExportFormat::swift).find("enum MyPalette {"),
            std::string::npos);
  EXPECT_NE(Exporter::exportText(Palette(""), ExportFormat::swift).find("enum Palette {"), std::string::npos);
}

TEST(Exporters, AndroidResourcesAlphaFirst) {
  EXPECT_EQ(Exporter::exportText(small(), ExportFormat::androidXML),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<!-- Warm * / Sunset -->\n"
            "<resources>\n"
            "    <!-- Sunset Orange -->\n"
            "    <color name=\"sunset_orange\">#FFFF8000</color>\n"
            "    <!-- Haze \"* /\" - - -->\n"
            "    <color name=\"haze\">#403366CC</color>\n"
            "    <!-- #00A86B -->\n"
            "    <color name=\"color_3\">#FF00A86B</color>\n"
            "</resources>\n");
  // No "--" survives in a comment, whatever the run of dashes.
  Palette dashes("---");
  dashes.colors = {color("a----b-", "#000000")};
  const std::string xml = Exporter::exportText(dashes, ExportFormat::androidXML);
  EXPECT_NE(xml.find("<!-- - - - -->"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<!-- a- - - -b- -->"), std::string::npos) << xml;
}

TEST(Exporters, JSONPlainArrayKeepsNamesAsWritten) {
  Palette palette = small();
  palette.colors.push_back(color("红梅色 \"q\" \\ /", "#abc", 0.5));
  const std::string json = Exporter::exportText(palette, ExportFormat::json);
  platform::JSONDecoder decoder;
  const platform::Data data = test::bytes(json);
  const platform::JSONNode& root = decoder.parse(data);
  ASSERT_EQ(root.count(), 4u);
  std::vector<std::string> rows;
  std::vector<double> opacities;
  root.forEachElement([&](const platform::JSONNode& entry) {
    const auto name = entry.memberIfPresent("name");
    rows.push_back((name ? std::string(name->string()) : "null") + "|" + std::string(entry.member("hex").string()) +
                   "|" + std::string(entry.member("colorSpace").string()));
    opacities.push_back(entry.member("opacity").number());
  });
  EXPECT_EQ(rows, (std::vector<std::string>{"Sunset Orange|#FF8000|srgb", "Haze \"*/\" --|#3366CC|displayP3",
                                            "null|#00A86B|genericRGB", "红梅色 \"q\" \\ /|#AABBCC|srgb"}));
  EXPECT_EQ(opacities, (std::vector<double>{1, 0.25, 1, 0.5}));
}

// Fields assigned directly hold anything: the exports still hold a colour
// and an opacity within 0...1, and never fail.
TEST(Exporters, DirectlyAssignedFieldsAreClampedNotFatal) {
  Palette palette("Odd");
  palette.colors = {color("nan", "#FF0000"), color("over", "#00FF00"), color("fullwidth", "#000000")};
  palette.colors[0].opacity = std::numeric_limits<double>::quiet_NaN();
  palette.colors[1].opacity = 2;
  palette.colors[1].hex = "#0f0";
  palette.colors[2].hex = "#\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16";
  EXPECT_EQ(captures(Exporter::exportText(palette, ExportFormat::androidXML), R"(>(#\w+)<)"),
            (std::vector<std::string>{"#00FF0000", "#FF00FF00", "#FF000000"}));
  const std::string json = Exporter::exportText(palette, ExportFormat::json);
  EXPECT_NE(json.find("\"opacity\" : 0,"), std::string::npos) << json;
  EXPECT_NE(json.find("\"hex\" : \"#00FF00\""), std::string::npos) << json;
}

// Every export of one palette of awkward names: the identifiers each
// target gets, and that the name survives in its comment or string.
TEST(Exporters, AwkwardNamesBecomeValidUniqueIdentifiersOfEachTarget) {
  const struct {
    std::optional<std::string> name;
    std::string css, scss, tailwind, swift, android;
  } rows[] = {
      {std::nullopt, "color-1", "color-1", "color-1", "color1", "color_1"},
      {"", "color-2", "color-2", "color-2", "color2", "color_2"},
      {"100", "100", "color-100", "100", "color100", "color_100"},
      {"2nd Shade", "2nd-shade", "color-2nd-shade", "2nd-shade", "color2ndShade", "color_2nd_shade"},
      {"红梅色", "hong-mei-se", "hong-mei-se", "hong-mei-se", "hongMeiSe", "hong_mei_se"},
      {"😀🎨", "color-6", "color-6", "color-6", "color6", "color_6"},
      {"Say \"Hi\" 'there'", "say-hi-there", "say-hi-there", "say-hi-there", "sayHiThere", "say_hi_there"},
      {"*/ end", "end", "end", "end", "end", "end"},
      {"-- dash --", "dash", "dash", "dash", "dash", "dash"},
      {"Red", "red", "red", "red", "red", "red"},
      {"red", "red-2", "red-2", "red-2", "red2", "red_2"},
      {"RED 2", "red-2-2", "red-2-2", "red-2-2", "red2_2", "red_2_2"},
      {"class", "class", "class", "class", "classColor", "class_color"},
      {"self", "self", "self", "self", "selfColor", "self"},
      {"palette", "palette", "palette-2", "palette", "palette", "palette"},
      {"all", "all", "all", "all", "all2", "all"},
      {"brandRed HTMLColor", "brand-red-html-color", "brand-red-html-color", "brand-red-html-color",
       "brandRedHtmlColor", "brand_red_html_color"},
      {"Payne's Grey", "paynes-grey", "paynes-grey", "paynes-grey", "paynesGrey", "paynes_grey"},
      {std::string(300, 'x'), std::string(64, 'x'), std::string(64, 'x'), std::string(64, 'x'), std::string(64, 'x'),
       std::string(64, 'x')},
  };
  Palette palette("Awkward");
  for (const auto& row : rows) palette.colors.push_back(color(row.name, "#102030", 0.5));
  std::vector<std::string> css, scss, tailwind, swift, android;
  for (const auto& row : rows) {
    css.push_back(row.css);
    scss.push_back(row.scss);
    tailwind.push_back(row.tailwind);
    swift.push_back(row.swift);
    android.push_back(row.android);
  }
  const std::string cssText = Exporter::exportText(palette, ExportFormat::css);
  EXPECT_EQ(captures(cssText, R"(^  --([^:]+): #10203080;)"), css);
  EXPECT_EQ(captures(Exporter::exportText(palette, ExportFormat::scss), R"(^\$([^:]+): #10203080;)"), scss);
  EXPECT_EQ(captures(Exporter::exportText(palette, ExportFormat::tailwind), R"(^          '([^']+)': '#10203080',)"),
            tailwind);
  const std::string swiftText = Exporter::exportText(palette, ExportFormat::swift);
  EXPECT_EQ(
      captures(swiftText,
               R"(^  static let (\S+) = Color\(\.sRGB, red: 0.0627, green: 0.1255, blue: 0.1882, opacity: 0.5\))"),
      swift);
  EXPECT_EQ(
      captures(Exporter::exportText(palette, ExportFormat::androidXML), R"re(<color name="([^"]+)">#80102030<)re"),
      android);

  // The names themselves, escaped for their place.
  EXPECT_NE(cssText.find("/* 红梅色 */"), std::string::npos);
  EXPECT_NE(cssText.find("/* * / end */"), std::string::npos);
  EXPECT_NE(swiftText.find("(\"Say \\\"Hi\\\" 'there'\", sayHiThere),"), std::string::npos);
  EXPECT_NE(swiftText.find("(\"😀🎨\", color6),"), std::string::npos);
  EXPECT_NE(Exporter::exportText(palette, ExportFormat::androidXML).find("<!-- - - dash - - -->"), std::string::npos);
}

TEST(ExportNames, Words) {
  const struct {
    std::string_view name;
    std::vector<std::string> words;
  } cases[] = {
      {"Sunset Orange", {"Sunset", "Orange"}},
      {"BASE 0F", {"BASE", "0F"}},
      {"sunsetOrange-HTMLColor", {"sunset", "Orange", "HTML", "Color"}},
      {"Payne’s Grey", {"Paynes", "Grey"}},
      {"Crème Brûlée", {"Creme", "Brulee"}},
      {"桜色  さくらいろ", {"ying", "se", "sakurairo"}},
      {"😀 !?", {}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ExportNames::words(c.name), c.words) << c.name;
  // Only the first 256 bytes are read: a hostile name costs no more.
  EXPECT_EQ(ExportNames::words(std::string(254, 'a') + " bcd").size(), 2u);
  EXPECT_EQ(ExportNames::words(std::string(254, 'a') + " bcd")[1], "b");
}

}  // namespace
