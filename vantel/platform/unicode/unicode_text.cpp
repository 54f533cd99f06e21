#include "vantel/platform/unicode/unicode_text.hpp"

#include <algorithm>
#include <climits>
#include <memory>
#include <stdexcept>

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

namespace vantel::platform::unicode {
namespace {

bool isASCIIWhitespace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

struct BreakIteratorClose {
  void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
};

using BreakIterator = std::unique_ptr<UBreakIterator, BreakIteratorClose>;

BreakIterator openIterator(UBreakIteratorType type) {
  UErrorCode status = U_ZERO_ERROR;
  BreakIterator made(ubrk_open(type, "", nullptr, 0, &status));
  if (U_FAILURE(status) || !made) throw std::runtime_error("ICU cannot make a break iterator");
  return made;
}

// Making a break iterator loads rules; each thread keeps one of each kind.
UBreakIterator* characterIterator() {
  thread_local const BreakIterator iterator = openIterator(UBRK_CHARACTER);
  return iterator.get();
}

UBreakIterator* lineIterator() {
  thread_local const BreakIterator iterator = openIterator(UBRK_LINE);
  return iterator.get();
}

// Breaks `text` with an iterator, which reads it in place until the end of
// the scope: it must not keep a pointer to text it does not own.
class Breaks {
 public:
  explicit Breaks(std::string_view text, UBreakIterator* iterator = characterIterator()) : iterator_(iterator) {
    UErrorCode status = U_ZERO_ERROR;
    text_ = utext_openUTF8(nullptr, text.data(), static_cast<std::int64_t>(text.size()), &status);
    if (U_FAILURE(status)) {
      text_ = utext_close(text_);
      return;
    }
    ubrk_setUText(iterator_, text_, &status);
  }
  ~Breaks() {
    if (text_ == nullptr) return;
    UErrorCode status = U_ZERO_ERROR;
    ubrk_setText(iterator_, u"", 0, &status);
    utext_close(text_);
  }
  Breaks(const Breaks&) = delete;
  Breaks& operator=(const Breaks&) = delete;

  bool opened() const { return text_ != nullptr; }
  std::int32_t first() { return ubrk_first(iterator_); }
  /// UBRK_DONE after the last.
  std::int32_t next() { return ubrk_next(iterator_); }

 private:
  UBreakIterator* iterator_;
  UText* text_ = nullptr;
};

// UTF-8 text mapped by `map` (u_strToUpper or u_strToLower) in the root
// locale; empty when ICU fails.
template <typename Mapping>
std::string mappedInRootLocale(std::string_view text, Mapping map) {
  const std::u16string units = toUTF16(text);
  std::u16string mapped(units.size() + 16, u'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t length = map(mapped.data(), static_cast<std::int32_t>(mapped.size()), units.data(),
                                    static_cast<std::int32_t>(units.size()), "", &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      mapped.resize(static_cast<std::size_t>(length));
      continue;
    }
    if (U_FAILURE(status)) return {};
    mapped.resize(static_cast<std::size_t>(length));
    return fromUTF16(mapped);
  }
  return {};
}

bool isASCIIText(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Full default case mapping in the root locale; bytes for ASCII.
std::string caseMapped(std::string_view text, bool upper) {
  std::string out;
  if (isASCIIText(text)) {
    out.resize(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) out[i] = upper ? asciiUpper(text[i]) : asciiLower(text[i]);
    return out;
  }
  return upper ? mappedInRootLocale(text, u_strToUpper) : mappedInRootLocale(text, u_strToLower);
}

}  // namespace

bool isASCII(std::string_view text) { return isASCIIText(text); }

bool isValidUTF8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t i = 0;
  while (i < length) {
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    if (c < 0) return false;
  }
  return true;
}

std::string repairedUTF8(std::string_view text) {
  if (isASCII(text) || isValidUTF8(text)) return std::string(text);
  return fromUTF16(toUTF16(text));
}

std::string fromUTF16(std::span<const char16_t> units) {
  std::string out;
  if (units.empty()) return out;
  bool ascii = true;
  for (const char16_t unit : units) ascii = ascii && unit < 0x80;
  if (ascii) {
    out.reserve(units.size());
    for (const char16_t unit : units) out += static_cast<char>(unit);
    return out;
  }
  // In chunks, so that every length fits ICU's 32-bit ones; a chunk never
  // ends between the two halves of a pair. Each unit takes at most three
  // bytes of UTF-8 (a pair takes four for two).
  constexpr std::size_t chunk = std::size_t{1} << 20;
  for (std::size_t start = 0; start < units.size();) {
    std::size_t end = std::min(units.size(), start + chunk);
    if (end < units.size() && U16_IS_LEAD(units[end - 1])) --end;
    const std::size_t offset = out.size();
    out.resize(offset + (end - start) * 3);
    std::int32_t length = 0;
    std::int32_t substitutions = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data() + offset, static_cast<std::int32_t>((end - start) * 3), &length, units.data() + start,
                       static_cast<std::int32_t>(end - start), 0xFFFD, &substitutions, &status);
    if (U_FAILURE(status)) return {};
    out.resize(offset + static_cast<std::size_t>(length));
    start = end;
  }
  return out;
}

std::u16string toUTF16(std::string_view text) {
  std::u16string out;
  if (isASCII(text)) {
    out.reserve(text.size());
    for (const char c : text) out += static_cast<char16_t>(c);
    return out;
  }
  // In chunks, so that every length fits ICU's 32-bit ones; a chunk never
  // ends inside a sequence. Each byte gives at most one unit.
  constexpr std::size_t chunk = std::size_t{1} << 20;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = std::min(text.size(), start + chunk);
    while (end < text.size() && end > start && U8_IS_TRAIL(bytes[end])) --end;
    if (end == start) end = std::min(text.size(), start + chunk);  // only trail bytes: ill-formed anyway
    const std::size_t offset = out.size();
    out.resize(offset + (end - start));
    std::int32_t length = 0;
    std::int32_t substitutions = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(out.data() + offset, static_cast<std::int32_t>(end - start), &length, text.data() + start,
                         static_cast<std::int32_t>(end - start), 0xFFFD, &substitutions, &status);
    if (U_FAILURE(status)) return {};
    out.resize(offset + static_cast<std::size_t>(length));
    start = end;
  }
  return out;
}

std::vector<std::string_view> graphemeClusters(std::string_view text) {
  std::vector<std::string_view> clusters;
  if (isASCII(text)) {
    // In ASCII only CR LF joins two characters.
    clusters.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
      const std::size_t length = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
      clusters.push_back(text.substr(i, length));
      i += length - 1;
    }
    return clusters;
  }
  Breaks breaks(text);
  if (!breaks.opened()) return {text};
  std::int32_t start = breaks.first();
  for (std::int32_t end = breaks.next(); end != UBRK_DONE; start = end, end = breaks.next())
    clusters.push_back(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
  return clusters;
}

bool hasEmojiPresentation(std::string_view text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
  for (std::int32_t at = 0; at < length;) {
    if (bytes[at] < 0x80) {
      ++at;
      continue;
    }
    UChar32 scalar = 0;
    U8_NEXT(bytes, at, length, scalar);
    if (scalar == 0xFE0F || scalar == 0x20E3 || u_hasBinaryProperty(scalar, UCHAR_EMOJI_PRESENTATION) ||
        u_hasBinaryProperty(scalar, UCHAR_REGIONAL_INDICATOR) || u_hasBinaryProperty(scalar, UCHAR_EMOJI_MODIFIER))
      return true;
  }
  return false;
}

std::vector<std::size_t> lineBreakOpportunities(std::string_view text) {
  std::vector<std::size_t> places;
  // Among ASCII letters, digits and spaces the rules give a break after
  // each run of spaces alone (LB7, LB18, LB23, LB25, LB28). Such names are
  // common, and ICU's line iterator costs a fresh process 0.1 ms to make.
  const bool lettersDigitsSpaces = std::all_of(text.begin(), text.end(), [](char c) {
    return c == ' ' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
  if (lettersDigitsSpaces) {
    for (std::size_t at = 1; at < text.size(); ++at)
      if (text[at - 1] == ' ' && text[at] != ' ') places.push_back(at);
    if (!text.empty()) places.push_back(text.size());
    return places;
  }
  text = text.substr(0, std::min<std::size_t>(text.size(), INT32_MAX));
  Breaks breaks(text, lineIterator());
  if (!breaks.opened()) return places;
  breaks.first();
  for (std::int32_t at = breaks.next(); at != UBRK_DONE; at = breaks.next())
    places.push_back(static_cast<std::size_t>(at));
  return places;
}

std::string leadingGraphemeClusters(std::string_view text, std::size_t count, std::size_t scalarsPerCluster) {
  // ICU counts in 32 bits.
  text = text.substr(0, std::min<std::size_t>(text.size(), INT32_MAX));
  // In ASCII only CR LF joins two characters; a character before the first
  // non-ASCII one may take marks after it, so ICU then starts over.
  std::size_t end = 0;
  std::size_t kept = 0;
  while (kept < count && end < text.size() && static_cast<unsigned char>(text[end]) < 0x80) {
    end += text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1;
    ++kept;
  }
  if ((kept == count || end == text.size()) && scalarsPerCluster >= 2) return std::string(text.substr(0, end));

  std::string out;
  Breaks breaks(text);
  if (!breaks.opened()) return out;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  std::int32_t start = breaks.first();
  for (kept = 0; kept < count; ++kept) {
    const std::int32_t next = breaks.next();
    if (next == UBRK_DONE) break;
    std::int32_t cut = start;
    for (std::size_t scalars = 0; scalars < scalarsPerCluster && cut < next; ++scalars) {
      UChar32 c;
      U8_NEXT(bytes, cut, next, c);
    }
    out.append(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(cut - start)));
    start = next;
  }
  return out;
}

std::string uppercased(std::string_view text) { return caseMapped(text, true); }
std::string lowercased(std::string_view text) { return caseMapped(text, false); }

char32_t firstScalar(std::string_view text) {
  if (text.empty()) return 0xFFFD;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  std::int32_t i = 0;
  UChar32 c;
  U8_NEXT(bytes, i, static_cast<std::int32_t>(text.size()), c);
  return c < 0 ? 0xFFFD : static_cast<char32_t>(c);
}

bool isNumeric(char32_t scalar) {
  if (scalar < 0x80) return scalar >= '0' && scalar <= '9';
  return u_getIntPropertyValue(static_cast<UChar32>(scalar), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool isWhitespaceOrNewline(char32_t scalar) {
  if (scalar < 0x80) return isASCIIWhitespace(static_cast<char>(scalar));
  if (scalar == 0x85) return true;
  const auto category = u_charType(static_cast<UChar32>(scalar));
  return category == U_SPACE_SEPARATOR || category == U_LINE_SEPARATOR || category == U_PARAGRAPH_SEPARATOR;
}

std::string_view trimmingWhitespaceAndNewlines(std::string_view text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  auto begin = static_cast<std::int32_t>(0);
  auto end = static_cast<std::int32_t>(text.size());
  while (begin < end) {
    std::int32_t next = begin;
    UChar32 c;
    U8_NEXT(bytes, next, end, c);
    if (c < 0 || !isWhitespaceOrNewline(static_cast<char32_t>(c))) break;
    begin = next;
  }
  while (end > begin) {
    std::int32_t previous = end;
    UChar32 c;
    U8_PREV(bytes, begin, previous, c);
    if (c < 0 || !isWhitespaceOrNewline(static_cast<char32_t>(c))) break;
    end = previous;
  }
  return text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

}  // namespace vantel::platform::unicode
