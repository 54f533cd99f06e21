// Texts drawn without Pango must come out exactly as Pango draws them, and
// every text Pango would draw differently must be left to Pango.
#include <fontconfig/fontconfig.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vantel/platform/drawing/drawing.hpp"
#include "vantel/platform/drawing/image.hpp"
#include "vantel/platform/drawing/internal/direct_text.hpp"
#include "vantel/platform/text_layout/font_setup.hpp"

using namespace vantel;
using platform::Font;

namespace {

struct Placement {
  double scale;
  double x;
  std::optional<double> width;  // wrapped in a rectangle of this width, else at a point
};

std::vector<std::uint32_t> pixels(const std::string& text, const Font& font, const Placement& place,
                                  double height = 30) {
  platform::Image image(platform::Size{200, height + 10}, place.scale);
  {
    platform::ImageFocus focus(image);
    const platform::TextAttributes attributes{font, platform::Color::colorWithRed(0.2, 0.3, 0.4, 1)};
    if (place.width)
      platform::drawText(text, platform::Rect(place.x, 2, *place.width, height), attributes);
    else
      platform::drawText(text, platform::Point{place.x, 12}, attributes);
  }
  std::vector<std::uint32_t> result;
  for (int y = 0; y < image.pixelHeight(); ++y)
    for (int x = 0; x < image.pixelWidth(); ++x) result.push_back(image.pixelRGBA(x, y));
  return result;
}

std::string utf8(char32_t scalar) {
  if (scalar < 0x80) return {static_cast<char>(scalar)};
  if (scalar < 0x800) return {static_cast<char>(0xC0 | (scalar >> 6)), static_cast<char>(0x80 | (scalar & 0x3F))};
  return {static_cast<char>(0xE0 | (scalar >> 12)), static_cast<char>(0x80 | ((scalar >> 6) & 0x3F)),
          static_cast<char>(0x80 | (scalar & 0x3F))};
}

struct PangoOnly {
  PangoOnly() { platform::directtext::setEnabled(false); }
  ~PangoOnly() { platform::directtext::setEnabled(true); }
};

const std::string texts[] = {
    "Warm Sunset",
    "12 colors",
    "Deep Red",
    "AVAWAY Tj To Ye",
    "fi fl ffi",
    "Hello, World! 0123456789",
    "Cr\u00E8me br\u00FBl\u00E9e \u00C6 \u0152 \u00DF",
    "e\u0301 a\u0308\u0323 o\u0302\u0300",                                  // combining marks, placed by the font
    "\u015F\u0163 \u0140l\u00B7l \u0133",                                   // letters some languages shape differently
    "\u03A9\u03BC\u03AD\u03B3\u03B1 \u1F00\u03C1\u03C7\u03AE",              // Greek
    "\u041F\u0440\u0438\u0432\u0435\u0442 \u0431\u0433\u0434\u043F\u0442",  // Cyrillic
    "\u2014 \u2030 \u20AC \u20B9 \u201Cq\u201D \u00AB\u00BB \u2026",
    "(a) [b] {c}",
    "  spaced   out  ",
    "\u00A9 \u00AE \u203C #1 *",
    "\u00A0nbsp\u00A0",
};

TEST(DirectText, DrawsWhatPangoDraws) {
  if (platform::fonts::configuration() == nullptr) GTEST_SKIP() << "DejaVu Sans is not installed";
  const Placement placements[] = {{1, 12, {}}, {1, 12.3, {}}, {2, 12, {}}, {1.5, 12.3, {}},
                                  {1, 4, 190}, {2, 4.5, 190}, {1, 4, 1}};
  for (const std::string& text : texts)
    for (const double size : {9.0, 11.0, 14.0, 10.5, 13.3})
      for (const bool bold : {false, true}) {
        const Font font = bold ? Font::boldSystemFont(size) : Font::systemFont(size);
        ASSERT_TRUE(platform::directtext::shape(text, font)) << text;
        for (const Placement& place : placements) {
          const auto direct = pixels(text, font, place);
          std::vector<std::uint32_t> pango;
          {
            PangoOnly only;
            pango = pixels(text, font, place);
          }
          EXPECT_TRUE(direct == pango) << text << " at " << size << (bold ? " bold" : "") << ", scale " << place.scale
                                       << ", x " << place.x << (place.width ? " wrapped" : "");
        }
      }
}

// Names broken into lines at many widths, as a small random table: words
// that kern, ligatures, runs of spaces, words longer than a line, and the
// punctuation, symbols, digits and marks of real palettes' names, with and
// without spaces around them.
TEST(DirectText, WrapsAsPangoWraps) {
  if (platform::fonts::configuration() == nullptr) GTEST_SKIP() << "DejaVu Sans is not installed";
  const std::string words[] = {
      "Coral",  "Deep",   "Red",  "Sunset",    "Burnt",  "Sienna", "AVATAR",  "Typo",        "ffffl", "Tj",
      "WAVE",   "iiii",   "2024", "x",         "Yellow", "LTyr",   "Ąćęł",    "Kilimanjaro", "Ωμέγα", "#F8F9FA",
      "(dark)", "-",      "/",    ",",         "&",      "00",     "19-4052", "50%",         "R:255", "3.5",
      "a/b",    "x-y",    "—",    "C=0,M=100", "é",      "\"Q\"",  "[1]",     "'s",          "Ā.",    "+",
      "…",      "$12.50", "«Né»", "№5",        "°C",     "a_b",    "!?",      "~",           "(R)"};
  const double sizes[] = {9, 11, 14, 10.5};
  std::uint32_t seed = 1;
  const auto next = [&seed](std::uint32_t below) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % below;
  };
  int wrapped = 0;
  for (int round = 0; round < 600; ++round) {
    std::string text = next(12) == 0 ? " " : "";
    for (std::uint32_t word = 0, count = 1 + next(4); word < count; ++word) {
      if (word > 0 && next(5) != 0) text += std::string(1 + (next(4) == 0) + (next(8) == 0), ' ');
      text += words[next(std::size(words))];
    }
    if (next(8) == 0) text += " ";
    const Font font = next(4) == 0 ? Font::boldSystemFont(sizes[next(4)]) : Font::systemFont(sizes[next(4)]);
    const Placement place{next(3) == 0 ? 2.0 : 1.0, 4 + next(4) * 0.25, 6 + next(120) + next(4) * 0.25};
    if (platform::directtext::wrap(text, font, static_cast<int>(*place.width * 1024), 100)) ++wrapped;
    // Most in a rectangle that holds every line, some in one that cuts them.
    const double height = next(3) == 0 ? 6 + next(30) + next(4) * 0.25 : 150;
    const auto direct = pixels(text, font, place, height);
    std::vector<std::uint32_t> pango;
    {
      PangoOnly only;
      pango = pixels(text, font, place, height);
    }
    EXPECT_TRUE(direct == pango) << "\"" << text << "\" at " << font.pointSize << (font.bold ? " bold" : "")
                                 << ", scale " << place.scale << ", x " << place.x << ", width " << *place.width
                                 << ", height " << height;
  }
  EXPECT_GT(wrapped, 400);  // the table exercises the wrapping, not Pango alone
}

// Names of CJK palettes (Latin beside Han, kana or Hangul, which Pango
// draws in the faces fontconfig falls back to, item by item), at a point
// and wrapped at many widths, as a random table.
TEST(DirectText, FallsBackAsPangoFallsBack) {
  if (platform::fonts::configuration() == nullptr) GTEST_SKIP() << "DejaVu Sans is not installed";
  const std::string words[] = {"\u7EA2\u6885\u8272",
                               "\u65E5\u672C\u4F20\u7EDF\u8272",
                               "\u685C\u8272",
                               "\u3072\u3089\u304C\u306A",
                               "\u30AB\u30BF\u30AB\u30CA",
                               "\uD55C\uAD6D\uC5B4",
                               "\u3002",
                               "\u3001",
                               "\u3005",
                               "\u30FC",
                               "\u7D05",
                               "DIC-N701",
                               "(Light",
                               "Red)",
                               "(\u7D05)",
                               "[1]",
                               "#E7A8B4",
                               "Coral",
                               "AVATAR",
                               "Typo",
                               "ffi",
                               "x",
                               "2024",
                               "-",
                               "/",
                               ",",
                               "&",
                               "C=0,M=100",
                               "caf\u00E9",
                               "\u00C5ngstr\u00F6m",
                               "\u0141\u00F3d\u017A",
                               "DIC",
                               "\u8272.clr",
                               "{a}",
                               "<b>",
                               "\u30FB",
                               "\u3042\u30A2\u4E9C",
                               "\uAC00\uB098\uB2E4"};
  const double sizes[] = {9, 11, 14, 10.5};
  std::uint32_t seed =
      std::getenv("VANTEL_PARITY_SEED") ? static_cast<std::uint32_t>(std::atoi(std::getenv("VANTEL_PARITY_SEED"))) : 7;
  const auto next = [&seed](std::uint32_t below) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % below;
  };
  const char* roundsText = std::getenv("VANTEL_PARITY_ROUNDS");
  const int rounds = roundsText != nullptr ? std::atoi(roundsText) : 400;
  int direct = 0;
  for (int round = 0; round < rounds; ++round) {
    std::string text = next(12) == 0 ? " " : "";
    for (std::uint32_t word = 0, count = 1 + next(5); word < count; ++word) {
      if (word > 0 && next(4) != 0) text += std::string(1 + (next(6) == 0), ' ');
      text += words[next(std::size(words))];
    }
    if (next(8) == 0) text += " ";
    const Font font = next(4) == 0 ? Font::boldSystemFont(sizes[next(4)]) : Font::systemFont(sizes[next(4)]);
    const bool atPoint = next(5) == 0;
    Placement place{next(3) == 0 ? 2.0 : 1.0, 4 + next(4) * 0.25, {}};
    if (!atPoint) place.width = 6 + next(120) + next(4) * 0.25;
    if (platform::directtext::shape(text, font)) ++direct;
    const double height = next(3) == 0 ? 6 + next(30) + next(4) * 0.25 : 150;
    const auto ours = pixels(text, font, place, height);
    std::vector<std::uint32_t> pango;
    {
      PangoOnly only;
      pango = pixels(text, font, place, height);
    }
    EXPECT_TRUE(ours == pango) << "\"" << text << "\" at " << font.pointSize << (font.bold ? " bold" : "") << ", scale "
                               << place.scale << ", x " << place.x << ", width " << (place.width ? *place.width : 0)
                               << ", height " << height;
  }
  EXPECT_GT(direct, rounds / 5);  // the table exercises the fallback, not Pango alone
}

TEST(DirectText, LeavesToPangoWhatItWouldDrawOtherwise) {
  if (platform::fonts::configuration() == nullptr) GTEST_SKIP() << "DejaVu Sans is not installed";
  const std::string others[] = {
      "two\nlines",
      "tab\there",
      "soft\u00ADhyphen",
      "zero\u200Bwidth",
      "join\u200Dme",
      "mark\u200Eed",
      "\u05E9\u05DC\u05D5\u05DD",   // right to left
      "Latin and \u0393reek",       // two scripts are two items
      "\u6771\u4EAC \u03A9",        // Han beside Greek
      "\u6771\u4EAC\uFF08x\uFF09",  // brackets other than ASCII's beside Han
      "\u6771\u0301",               // a mark on Han
      "Sun \u2600\uFE0F",           // a variation selector
      "\U0001F353",
      "1\u20E3",
      "\xFF\xFE",
      std::string("nul\0", 4),
  };
  for (const std::string& text : others) EXPECT_FALSE(platform::directtext::shape(text, Font::systemFont(9))) << text;
  // Where Pango's breaks differ from Unicode's rules (a number after a
  // separator after a letter, a hyphen that begins a word, a mark on a
  // digit or a space), at a no-break space, and in long texts, wrapping is
  // Pango's too.
  for (const std::string& text :
       {std::string("Size a.5 wide"), std::string("Red -Orange"), std::string("1\u0301 2"), std::string("e \u0301 e"),
        std::string("Deep\u00A0Red Sunset"), std::string(300, 'a')})
    EXPECT_FALSE(platform::directtext::wrap(text, Font::systemFont(9), 20 * 1024, 100)) << text;
  for (const std::string& text : {std::string("Red-Orange"), std::string("Gray 00 #F8F9FA"), std::string("Blue (dark)"),
                                  std::string("R&D / 3.5, e\u0301")})
    EXPECT_TRUE(platform::directtext::wrap(text, Font::systemFont(9), 20 * 1024, 100)) << text;
  // Only the lines asked for are shaped.
  const auto firstLines = platform::directtext::wrap("Deep Red Sunset", Font::systemFont(9), 20 * 1024, 2);
  ASSERT_TRUE(firstLines);
  EXPECT_EQ(firstLines->size(), 2u);
  EXPECT_EQ(platform::directtext::wrap("Deep Red Sunset", Font::systemFont(9), 20 * 1024, 6)->size(),
            5u);  // "Sunset" is broken too
  EXPECT_FALSE(platform::directtext::shape("Warm Sunset", Font{"DejaVu Serif", 9, false}));
  // Han and kana in the one face they fall back to, spaces included.
  EXPECT_TRUE(platform::directtext::shape("\u7EA2\u6885\u8272 \u3072\u3089\u304C\u306A\u3002", Font::systemFont(9)));
}

// Pango takes the faces only for characters in fontconfig's character set
// of the face; a character the face maps that fontconfig leaves out would
// be drawn from another font.
TEST(DirectText, TakesOnlyCharactersFontconfigGivesTheFace) {
  FcConfig* config = platform::fonts::configuration();
  if (config == nullptr) GTEST_SKIP() << "DejaVu Sans is not installed";
  const FcFontSet* fonts = FcConfigGetFonts(config, FcSetApplication);
  for (int i = 0; i < fonts->nfont; ++i) {
    FcChar8* file = nullptr;
    FcCharSet* charSet = nullptr;
    ASSERT_EQ(FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file), FcResultMatch);
    ASSERT_EQ(FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &charSet), FcResultMatch);
    const bool bold = std::string(reinterpret_cast<const char*>(file)) == platform::fonts::boldFaceFile;
    const Font font = bold ? Font::boldSystemFont(9) : Font::systemFont(9);
    for (char32_t scalar = 0x20; scalar < 0x2100; ++scalar) {
      const std::string text = utf8(scalar);
      if (!platform::directtext::shape(text, font)) continue;
      EXPECT_TRUE(FcCharSetHasChar(charSet, scalar))
          << std::hex << static_cast<std::uint32_t>(scalar) << (bold ? " bold" : "");
    }
  }
}

}  // namespace
