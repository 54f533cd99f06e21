#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// Unicode text facilities over UTF-8, with a fast path for ASCII text.
namespace vantel::platform::unicode {

bool isASCII(std::string_view text);

/// The text with every ill-formed UTF-8 sequence replaced by U+FFFD.
std::string repairedUTF8(std::string_view text);
bool isValidUTF8(std::string_view text);

/// UTF-16 code units as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string fromUTF16(std::span<const char16_t> units);
/// UTF-8 text as UTF-16 code units; an ill-formed sequence becomes U+FFFD.
std::u16string toUTF16(std::string_view text);

/// The extended grapheme clusters (user-perceived characters) of valid
/// UTF-8 text, as views into it.
std::vector<std::string_view> graphemeClusters(std::string_view text);

/// Whether valid UTF-8 text holds a character that desktops draw as a
/// colour emoji: one shown as emoji by default, a regional indicator, a
/// skin tone, a keycap mark or the emoji variation selector.
bool hasEmojiPresentation(std::string_view text);

/// Where valid UTF-8 text may break into lines by Unicode's line breaking
/// rules (UAX #14, as ICU's root locale applies them): the byte offsets
/// after each opportunity's end, the text's end included.
std::vector<std::size_t> lineBreakOpportunities(std::string_view text);

/// The first `count` extended grapheme clusters of valid UTF-8 text (all
/// of it when it has fewer), each cut to its first `scalarsPerCluster`
/// scalars. It reads no further than the clusters it keeps.
std::string leadingGraphemeClusters(std::string_view text, std::size_t count, std::size_t scalarsPerCluster);

/// Full default case mapping, independent of any locale ("ß" gives "SS").
std::string uppercased(std::string_view text);
std::string lowercased(std::string_view text);

/// The first Unicode scalar of valid UTF-8 text; U+FFFD for an empty text.
char32_t firstScalar(std::string_view text);

/// Numeric_Type is Decimal, Digit or Numeric.
bool isNumeric(char32_t scalar);

/// The categories Zs, Zl and Zp, the controls U+0009 to U+000D, and U+0085.
bool isWhitespaceOrNewline(char32_t scalar);

/// The text without leading and trailing white space and newlines.
std::string_view trimmingWhitespaceAndNewlines(std::string_view text);

}  // namespace vantel::platform::unicode
