#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vantel/core/model/palette_color.hpp"

// Colour names made into identifiers of an export target. A name is
// transliterated to ASCII (ICU's "Any-Latin; Latin-ASCII"), split into words
// at everything but letters and digits and at lower-to-upper case changes,
// and the words are joined in the target's style. A colour without a name,
// or whose name leaves no word, is called "color N" after its position
// (from 1). Duplicates are numbered from 2 in palette order.
namespace vantel::ExportNames {

/// How a target joins words.
enum class WordStyle {
  kebab,       // sunset-orange
  snake,       // sunset_orange
  lowerCamel,  // sunsetOrange
  upperCamel,  // SunsetOrange
};

/// A target's identifier rules.
struct Rules {
  WordStyle style = WordStyle::kebab;
  /// Whether an identifier may start with a digit; if not, the word
  /// "color" goes in front ("100" becomes color-100).
  bool digitFirst = true;
  /// Words the target's language reserves; an identifier equal to one of
  /// them gets the word "color" after it (class becomes classColor).
  std::span<const std::string_view> reserved = {};
  /// Identifiers the export itself uses beside the colours; a colour that
  /// would take one is numbered instead.
  std::span<const std::string_view> taken = {};
};

/// An identifier is at most this long before its number: names are read
/// from files, and a name of a megabyte makes no useful identifier.
inline constexpr std::size_t maximumLength = 64;

/// The words of a name, ASCII letters and digits only; none for a name
/// that leaves none (only emoji or punctuation, or empty). Only the first
/// 256 bytes of the name are looked at.
std::vector<std::string> words(std::string_view name);

/// The words joined in a style; empty when there are none.
std::string joined(const std::vector<std::string>& words, WordStyle style);

/// Identifiers kept in one block of text, so that millions of them cost
/// little more than their letters.
class IdentifierList {
 public:
  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  std::string_view operator[](std::size_t index) const;
  void push_back(std::string_view identifier);
  void reserve(std::size_t count);

 private:
  std::string text_;
  std::vector<std::uint32_t> ends_;
};

/// One identifier per colour, in order, each valid under the rules and all
/// different from each other and from `rules.taken`.
IdentifierList identifiers(std::span<const PaletteColor> colors, const Rules& rules);

}  // namespace vantel::ExportNames
