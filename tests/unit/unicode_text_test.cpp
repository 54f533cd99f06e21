#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "vantel/platform/unicode/unicode_text.hpp"

using namespace vantel::platform;

namespace {

std::string repeated(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(CaseMapping, FullMappingsInTheRootLocale) {
  const struct {
    std::string text, upper, lower;
  } cases[] = {
      {"Straße", "STRASSE", "straße"},
      {"\u0130stanbul", "\u0130STANBUL", "i\u0307stanbul"},  // no Turkish rules
      {"ΣΑΣ", "ΣΑΣ", "σας"},                                 // final sigma
      {"\u01F0 \u0149", "J\u030C \u02BCN", "\u01F0 \u0149"},
      {"Abc\xFF", "ABC\uFFFD", "abc\uFFFD"},
      // Three times as long in capitals: more room than the first guess.
      {repeated("\uFB03", 30), repeated("FFI", 30), repeated("\uFB03", 30)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(unicode::uppercased(c.text), c.upper) << c.text;
    EXPECT_EQ(unicode::lowercased(c.text), c.lower) << c.text;
  }
}

TEST(GraphemeClusters, ExtendedClustersOneCallAfterAnother) {
  const struct {
    std::string text;
    std::vector<std::string_view> clusters;
  } cases[] = {
      {"e\u0301x", {"e\u0301", "x"}},
      {"\U0001F468\u200D\U0001F469\u200D\U0001F467!", {"\U0001F468\u200D\U0001F469\u200D\U0001F467", "!"}},
      {"\U0001F1FA\U0001F1F8\U0001F1FA\U0001F1F8", {"\U0001F1FA\U0001F1F8", "\U0001F1FA\U0001F1F8"}},
      {"\u1100\u1161\u11A8\r\n\u00E9", {"\u1100\u1161\u11A8", "\r\n", "\u00E9"}},
      {"\r\nab", {"\r\n", "a", "b"}},
  };
  // Each text after another: the iterator is shared, and must not answer
  // for the text before.
  for (int round = 0; round < 2; ++round)
    for (const auto& c : cases) EXPECT_EQ(unicode::graphemeClusters(c.text), c.clusters) << c.text;
}

TEST(GraphemeClusters, LeadingClustersCutToTheirFirstScalars) {
  const struct {
    std::string text;
    std::size_t count, scalars;
    std::string leading;
  } cases[] = {
      {"e\u0301\u0302xy", 2, 1, "ex"},        // the marks cut off
      {"e\u0301\u0302xy", 2, 2, "e\u0301x"},  // one mark kept
      {"ab\u0301c", 3, 2, "ab\u0301c"},       // the mark joins the ASCII letter before it
      {"ab\u0301c", 9, 9, "ab\u0301c"},       // fewer clusters than asked for
      {"abc", 2, 1, "ab"},                    // ASCII alone
      {"\r\n\u00E9", 1, 1, "\r"},             // CR LF is one cluster of two scalars
  };
  for (const auto& c : cases)
    EXPECT_EQ(unicode::leadingGraphemeClusters(c.text, c.count, c.scalars), c.leading)
        << c.text << " " << c.count << " " << c.scalars;
}

// Emoji as desktops draw them in colour, and symbols they draw as text.
TEST(EmojiPresentation, DefaultEmojiFlagsSkinTonesKeycapsAndTheSelector) {
  const struct {
    std::string text;
    bool emoji;
  } cases[] = {
      {"Smile \U0001F600", true},
      {"Coffee \u2615", true},
      {"Heart \u2764\uFE0F", true},
      {"\U0001F1EB\U0001F1F7", true},
      {"1\u20E3", true},
      {"\U0001F44D\U0001F3FD", true},
      {"Heart \u2764", false},
      {"\u00A9 \u00AE \u203C", false},
      {"Sun \u2600 #1 *", false},
      {"Caf\u00E9 \u0416 \u6771", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(unicode::hasEmojiPresentation(c.text), c.emoji) << c.text;
}

// Byte offsets where a line may begin, by UAX #14: after spaces, after a
// hyphen between letters, before an opening bracket after a space, never
// inside a number with its separators and signs; between text after text
// the shared iterator must not answer for the one before.
TEST(LineBreaks, OpportunitiesByUnicodesRules) {
  const struct {
    std::string text;
    std::vector<std::size_t> places;
  } cases[] = {
      {"Deep Red", {5, 8}},
      {"Red-Orange", {4, 10}},
      {"Blue (dark)", {5, 11}},
      {"Gray 00 #F8F9FA", {5, 8, 15}},
      {"$12.50, 3/4", {8, 11}},
      {"\u00C9t\u00E9 \u00E0", {6, 8}},
      {"", {}},
  };
  for (int round = 0; round < 2; ++round)
    for (const auto& c : cases) EXPECT_EQ(unicode::lineBreakOpportunities(c.text), c.places) << c.text;
}

// Letters, digits and spaces alone break as ICU breaks them: as the same
// text after an "é" (a letter that joins whatever follows), which ICU
// breaks, two bytes later.
TEST(LineBreaks, LettersDigitsAndSpacesBreakAsICUBreaksThem) {
  std::mt19937 random(7);
  const std::string alphabet = "aZ9 0 Kq  ";
  for (int round = 0; round < 2000; ++round) {
    std::string text(1 + random() % 12, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    std::vector<std::size_t> expected = unicode::lineBreakOpportunities("\u00E9" + text);
    for (std::size_t& at : expected) at -= 2;
    EXPECT_EQ(unicode::lineBreakOpportunities(text), expected) << '"' << text << '"';
  }
}

}  // namespace
