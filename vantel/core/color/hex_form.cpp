#include "vantel/core/color/hex_form.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::ColorEngine {
namespace {

constexpr std::string_view fallback = "#000000";

// Texts beyond this size are not colours. Files hold colour texts of any
// length, and one that is accepted, of a few very long characters (a digit
// and a million combining marks, six times), would cost every reading of it
// case mapping and character breaking over the whole text; a long text that
// is refused would first be split into millions of characters.
constexpr std::size_t maximumTextSize = std::size_t{64} << 10;

bool isUpperHexLetter(char c) { return c >= 'A' && c <= 'F'; }

bool isASCIIHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return c - 'a' + 10;
}

// What a normalisation path found: the accepted form (in its output), the
// fallback, or (ASCII path only) that the text needs the Unicode path.
enum class Outcome { accepted, fallback, needsUnicode };

// The ASCII path: one character per byte, except CR LF, which is one.
Outcome normalizeASCII(std::string_view text, std::string& out) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (begin < end && blank(text[begin])) ++begin;
  while (end > begin && blank(text[end - 1])) --end;

  char digits[8];
  std::size_t count = 0;
  for (std::size_t i = begin; i < end; ++i) {
    const char c = text[i];
    if (c == '#') continue;
    if (c == '\r') return Outcome::needsUnicode;
    if (count == 8) return Outcome::fallback;
    digits[count++] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  if (count == 3) {
    for (int i = 2; i >= 0; --i) digits[2 * i] = digits[2 * i + 1] = digits[i];
    count = 6;
  } else if (count == 8) {
    count = 6;
  }
  if (count != 6) return Outcome::fallback;
  for (std::size_t i = 0; i < 6; ++i) {
    const char c = digits[i];
    if (!((c >= '0' && c <= '9') || isUpperHexLetter(c))) return Outcome::fallback;
  }
  out.assign(1, '#');
  out.append(digits, 6);
  return Outcome::accepted;
}

Outcome normalizeUnicode(std::string_view input, std::string& out) {
  if (input.size() > maximumTextSize) return Outcome::fallback;
  const std::string valid = platform::unicode::repairedUTF8(input);
  const std::string_view trimmed = platform::unicode::trimmingWhitespaceAndNewlines(valid);
  std::string withoutHash;
  withoutHash.reserve(trimmed.size());
  for (const char c : trimmed)
    if (c != '#') withoutHash += c;  // '#' never occurs inside a multi-byte sequence
  const std::string upper = platform::unicode::uppercased(withoutHash);
  std::vector<std::string_view> characters = platform::unicode::graphemeClusters(upper);

  if (characters.size() == 3) {
    characters = {characters[0], characters[0], characters[1], characters[1], characters[2], characters[2]};
  } else if (characters.size() == 8) {
    characters.resize(6);
  }
  if (characters.size() != 6) return Outcome::fallback;

  out = "#";
  for (const std::string_view character : characters) {
    const bool letter = character.size() == 1 && isUpperHexLetter(character[0]);
    if (!letter && !platform::unicode::isNumeric(platform::unicode::firstScalar(character))) return Outcome::fallback;
    out += character;
  }
  return Outcome::accepted;
}

// True when the text is accepted, its normal form then in `out`.
bool accept(std::string_view text, std::string& out) {
  if (platform::unicode::isASCII(text)) {
    const Outcome outcome = normalizeASCII(text, out);
    if (outcome != Outcome::needsUnicode) return outcome == Outcome::accepted;
  }
  return normalizeUnicode(text, out) == Outcome::accepted;
}

std::uint8_t channelByte(double component) {
  const double scaled = std::round(component * 255.0);  // halves away from zero
  if (!(scaled > 0)) return 0;                          // negative, zero or not a number
  if (scaled > 255) return 255;
  return static_cast<std::uint8_t>(scaled);
}

}  // namespace

std::string normalizeHex(std::string_view text) {
  // Readers of binary and pixel-art files hand in the normal form itself,
  // once per colour: it is kept without the general pass.
  if (text.size() == 7 && text[0] == '#' &&
      std::all_of(text.begin() + 1, text.end(), [](char c) { return (c >= '0' && c <= '9') || isUpperHexLetter(c); }))
    return std::string(text);
  std::string out;
  if (!accept(text, out)) out = fallback;
  return out;
}

bool isValidHex(std::string_view text) {
  std::string out;
  if (!accept(text, out) || out.size() != 7) return false;
  for (std::size_t i = 1; i < 7; ++i)
    if (!isASCIIHexDigit(out[i])) return false;
  return true;
}

std::optional<RGBA> rgbaComponents(std::string_view text, double opacity) {
  const std::string normal = normalizeHex(text);
  // The normal form is "#" and six characters; any non-ASCII character among
  // them makes it longer than seven bytes.
  if (normal.size() != 7) return std::nullopt;
  std::array<double, 3> channels{};
  for (std::size_t i = 0; i < 3; ++i) {
    const char high = normal[1 + 2 * i];
    const char low = normal[2 + 2 * i];
    if (!isASCIIHexDigit(high) || !isASCIIHexDigit(low)) return std::nullopt;
    channels[i] = (hexDigitValue(high) * 16 + hexDigitValue(low)) / 255.0;
  }
  return RGBA{channels[0], channels[1], channels[2], opacity};
}

std::string hex(const RGBA& rgba, bool includeAlpha) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out(includeAlpha ? 9 : 7, '#');
  const std::uint8_t bytes[4] = {channelByte(rgba.r), channelByte(rgba.g), channelByte(rgba.b), channelByte(rgba.a)};
  for (std::size_t i = 0; i < (includeAlpha ? 4u : 3u); ++i) {
    out[1 + 2 * i] = digits[bytes[i] >> 4];
    out[2 + 2 * i] = digits[bytes[i] & 0xF];
  }
  return out;
}

std::string hex(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  static constexpr char digits[] = "0123456789ABCDEF";
  const std::uint8_t bytes[3] = {red, green, blue};
  std::string out(7, '#');
  for (std::size_t i = 0; i < 3; ++i) {
    out[1 + 2 * i] = digits[bytes[i] >> 4];
    out[2 + 2 * i] = digits[bytes[i] & 0xF];
  }
  return out;
}

}  // namespace vantel::ColorEngine
