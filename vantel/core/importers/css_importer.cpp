#include "vantel/core/importers/css_importer.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "vantel/core/color/color_text.hpp"
#include "vantel/core/color/hex_form.hpp"
#include "vantel/core/importers/internal/chunked_list.hpp"
#include "vantel/core/importers/internal/handed_colors.hpp"
#include "vantel/platform/foundation/file_io.hpp"
#include "vantel/platform/foundation/mapped_pages.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::CSSImporter {
namespace {

// What each byte is to the scanner, looked up once instead of compared
// against each class in turn: the name and value loops run for every byte
// of every declaration.
enum : std::uint8_t { nameByte = 1, spaceByte = 2, valueEndByte = 4 };

constexpr std::array<std::uint8_t, 256> byteClasses = [] {
  std::array<std::uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c >= 0x80)
      table[static_cast<std::size_t>(c)] |= nameByte;
  }
  for (const char c : std::string_view(" \t\n\r\f")) table[static_cast<unsigned char>(c)] |= spaceByte;
  // Where a value may end or its nesting change: strings, comments,
  // parentheses, the end of a declaration or a block.
  for (const char c : std::string_view("\"'/();{}")) table[static_cast<unsigned char>(c)] |= valueEndByte;
  return table;
}();

bool isA(char c, std::uint8_t byteClass) { return (byteClasses[static_cast<unsigned char>(c)] & byteClass) != 0; }
bool isSpace(char c) { return isA(c, spaceByte); }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return (x >= 'A' && x <= 'Z' ? x - 'A' + 'a' : x) == y;
         });
}

// The value without a trailing "!important" (or SCSS's "!default" and
// "!global"), any number of them.
std::string_view withoutFlags(std::string_view value) {
  for (;;) {
    value = trimmed(value);
    const std::size_t bang = value.rfind('!');
    if (bang == std::string_view::npos) return value;
    const std::string_view flag = trimmed(value.substr(bang + 1));
    if (!equalsIgnoringCase(flag, "important") && !equalsIgnoringCase(flag, "default") &&
        !equalsIgnoringCase(flag, "global"))
      return value;
    value = value.substr(0, bang);
  }
}

// A colour as the palette keeps it: "#RRGGBB" and the opacity. The text's
// bytes are one word, in memory order, so that it is made and moved in a
// register: made byte by byte in memory and read back whole, it would stall
// every declaration on the store.
struct SheetColor {
  std::uint64_t hex;
  double opacity;
};

// The shift that puts a byte at `index` of a word's bytes in memory.
constexpr unsigned byteShift(std::size_t index) {
  return static_cast<unsigned>(std::endian::native == std::endian::little ? 8 * index : 56 - 8 * index);
}

// "#" and 3, 4, 6 or 8 hex digits, read as `ColorEngine::readCSSColor`
// reads them, without its general pass: most colours in large sheets are
// written so. False for any other text.
bool hexColor(std::string_view text, SheetColor& color) {
  static constexpr auto upperDigits = [] {  // each hex digit in upper case, 0 for any other byte
    std::array<unsigned char, 256> table{};
    for (unsigned char c = '0'; c <= '9'; ++c) table[c] = c;
    for (unsigned char i = 0; i < 6; ++i)
      table[static_cast<unsigned char>('a' + i)] = table[static_cast<unsigned char>('A' + i)] =
          static_cast<unsigned char>('A' + i);
    return table;
  }();
  auto digit = [&](std::size_t i) { return upperDigits[static_cast<unsigned char>(text[i])]; };
  auto value = [](unsigned char upper) { return upper <= '9' ? upper - '0' : upper - 'A' + 10; };
  if (text.empty() || text[0] != '#') return false;
  text.remove_prefix(1);
  const std::size_t size = text.size();
  if (size != 3 && size != 4 && size != 6 && size != 8) return false;
  std::uint64_t hex = std::uint64_t{'#'} << byteShift(0);
  bool invalid = false;
  double opacity = 1.0;
  if (size <= 4) {
    for (std::size_t i = 0; i < 3; ++i) {
      const std::uint64_t d = digit(i);
      invalid |= d == 0;
      hex |= d << byteShift(1 + 2 * i) | d << byteShift(2 + 2 * i);
    }
    if (size == 4) {
      invalid |= digit(3) == 0;
      opacity = value(digit(3)) * 17 / 255.0;
    }
  } else {
    for (std::size_t i = 0; i < 6; ++i) {
      const std::uint64_t d = digit(i);
      invalid |= d == 0;
      hex |= d << byteShift(1 + i);
    }
    if (size == 8) {
      invalid |= digit(6) == 0 || digit(7) == 0;
      opacity = (value(digit(6)) * 16 + value(digit(7))) / 255.0;
    }
  }
  if (invalid) return false;
  color = {hex, opacity};
  return true;
}

bool cssColor(std::string_view value, SheetColor& color) {
  std::string_view text = trimmed(value);
  if (hexColor(text, color)) return true;  // a hex colour holds no "!" of a flag
  text = withoutFlags(text);
  if (hexColor(text, color)) return true;
  const auto rgba = ColorEngine::readCSSColor(text);
  if (!rgba) return false;
  const std::string hex = ColorEngine::hex({rgba->r, rgba->g, rgba->b, 1.0});
  color = {0, rgba->a};
  std::memcpy(&color.hex, hex.data(), std::min(hex.size(), sizeof color.hex));
  return true;
}

// A cheap hash of a name, eight bytes at a time; names are short.
std::uint64_t nameHash(std::string_view name) {
  constexpr std::uint64_t multiplier = 0x9E3779B97F4A7C15;
  auto load = [](const char* at, std::size_t size) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, size);
    return word;
  };
  auto step = [](std::uint64_t h, std::uint64_t word) {
    h = (h ^ word) * multiplier;
    return h ^ (h >> 29);
  };
  const char* const at = name.data();
  const std::size_t size = name.size();
  std::uint64_t h = size * multiplier;
  if (size >= 8) {
    for (std::size_t i = 0; i + 8 <= size; i += 8) h = step(h, load(at + i, 8));
    if (size % 8 != 0) h = step(h, load(at + size - 8, 8));  // the last bytes, overlapping the word before
  } else if (size >= 4) {
    h = step(h, load(at, 4) << 32 | load(at + size - 4, 4));
  } else if (size > 0) {
    h = step(h, std::uint64_t{static_cast<unsigned char>(at[0])} << 16 |
                    std::uint64_t{static_cast<unsigned char>(at[size / 2])} << 8 |
                    static_cast<unsigned char>(at[size - 1]));
  }
  h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9;
  h = (h ^ (h >> 27)) * 0x94D049BB133111EB;
  return h ^ (h >> 31);
}

// A declaration's name and colour, waiting to become a palette colour.
struct Declared {
  const char* nameStart;  // rather than a view, so that the list need not write what it has not yet filled
  std::size_t nameSize;
  double opacity;
  std::uint64_t hex;  // as `SheetColor` keeps it
  bool asciiName;     // the name needs no repair as UTF-8
  std::uint32_t hash;

  std::string_view name() const { return {nameStart, nameSize}; }
};

// The declarations of the names seen so far, first of each in file order,
// and a flat open-addressing table of their names. A probe reads only a
// byte of tag per slot, and the name's index behind it only when the tags
// match: a large sheet's names are nearly all new, and a table of tags a
// fifth the size of one of indices stays in the cache where the indices
// would not.
class DeclaredColors {
 public:
  /// Takes the declaration in. Its name is looked up when the next comes
  /// in (or at `finish`), and its slot fetched into the cache meanwhile: the
  /// table of a large sheet is beyond the nearest caches. It waits at the
  /// end of the list, where the list's pages are written anyway, rather
  /// than in a copy read back at once.
  void add(const Declared& declared) {
    settle();
    list_.push_back(declared);
    pending_ = true;
    if (!tags_.empty()) __builtin_prefetch(tags_.data() + (declared.hash & (tags_.size() - 1)));
  }

  /// Looks up the last declaration taken in.
  void finish() { settle(); }

  /// The hash a declaration's name is looked up by.
  static std::uint32_t hashOf(std::string_view name) { return static_cast<std::uint32_t>(nameHash(name) >> 32); }

  /// The first declaration of each name, in file order, once `finish` is called.
  const ChunkedList<Declared>& list() const { return list_; }

 private:
  // The hash's top bits, never 0 (an empty slot); the slot comes from its
  // low bits.
  static std::uint8_t tagOf(std::uint32_t hash) { return static_cast<std::uint8_t>(hash >> 25 | 0x80); }

  // The last declaration stays in the list when its name is new; it goes
  // when the name was seen.
  void settle() {
    if (!pending_) return;
    pending_ = false;
    const std::size_t index = list_.size() - 1;
    if (2 * (index + 1) > tags_.size()) grow(index);
    const Declared& declared = list_.back();
    const std::uint8_t tag = tagOf(declared.hash);
    const std::size_t mask = tags_.size() - 1;
    for (std::size_t at = declared.hash & mask;; at = (at + 1) & mask) {
      const std::uint8_t found = tags_[at];
      if (found == 0) {
        tags_[at] = tag;
        indices_[at] = static_cast<std::uint32_t>(index);
        return;
      }
      if (found == tag && list_[indices_[at]].name() == declared.name()) {
        list_.undoPush();
        return;
      }
    }
  }

  // Lays the first `count` declarations out again in a table twice the
  // size. Each name's hash is kept, so growing hashes no name again.
  void grow(std::size_t count) {
    const std::size_t size = std::max<std::size_t>(64, 2 * tags_.size());
    tags_.assign(size, 0);
    indices_ = std::make_unique_for_overwrite<std::uint32_t[]>(size);
    platform::mapPagesNow(indices_.get(), size * sizeof(std::uint32_t));  // a slot in every page will be written
    const std::size_t mask = size - 1;
    std::uint32_t index = 0;
    list_.forEach(count, [&](const Declared& declared) {
      std::size_t at = declared.hash & mask;
      while (tags_[at] != 0) at = (at + 1) & mask;
      tags_[at] = tagOf(declared.hash);
      indices_[at] = index++;
    });
  }

  ChunkedList<Declared> list_;
  bool pending_ = false;                      // the last of `list_` is not yet looked up
  std::vector<std::uint8_t> tags_;            // 0 is an empty slot
  std::unique_ptr<std::uint32_t[]> indices_;  // into `list_`, where the slot's tag is not 0
};

// One pass over the text: comments and strings are skipped; a declaration
// is looked for only where a statement can start.
class Scanner {
 public:
  Scanner(std::string_view text, Dialect dialect) : text_(text), dialect_(dialect) {}

  struct Declaration {
    std::string_view name, value;
    bool asciiName;  // the name needs no repair as UTF-8
  };

  /// False at the end of the text.
  bool next(Declaration& found) {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '/' && skipComment()) continue;
      if (isSpace(c)) {
        ++at_;
        continue;
      }
      if (statementStart_ &&
          ((c == '-' && text_.substr(at_).starts_with("--")) || (c == '$' && dialect_ == Dialect::scss))) {
        statementStart_ = false;  // until the character that ends the declaration
        if (declaration(found)) return true;
        continue;
      }
      if (c == '"' || c == '\'') {
        skipString();
        statementStart_ = false;
        continue;
      }
      statementStart_ = c == '{' || c == '}' || c == ';';
      ++at_;
    }
    return false;
  }

 private:
  bool skipComment() {
    const std::string_view rest = text_.substr(at_);
    if (rest.starts_with("/*")) {
      const std::size_t end = text_.find("*/", at_ + 2);
      at_ = end == std::string_view::npos ? text_.size() : end + 2;
      return true;
    }
    if (dialect_ == Dialect::scss && rest.starts_with("//")) {
      const std::size_t end = text_.find('\n', at_);
      at_ = end == std::string_view::npos ? text_.size() : end + 1;
      return true;
    }
    return false;
  }

  void skipString() {
    const char quote = text_[at_++];
    while (at_ < text_.size() && text_[at_] != quote && text_[at_] != '\n') at_ += text_[at_] == '\\' ? 2 : 1;
    at_ = std::min(at_ + 1, text_.size());
  }

  // "--name" or "$name", ":", and the value up to ";" or a brace outside
  // parentheses and strings. False when no ":" follows the name; the
  // scanner then stands after the name.
  bool declaration(Declaration& found) {
    const std::size_t start = at_ + (text_[at_] == '$' ? 1 : 2);
    std::size_t end = start;
    unsigned char high = 0;
    for (; end < text_.size() && isA(text_[end], nameByte); ++end) high |= static_cast<unsigned char>(text_[end]);
    at_ = end;
    if (end == start) return false;
    const std::string_view name = text_.substr(start, end - start);
    while (at_ < text_.size() && (isSpace(text_[at_]) || (text_[at_] == '/' && skipComment())))
      if (at_ < text_.size() && isSpace(text_[at_])) ++at_;
    if (at_ >= text_.size() || text_[at_] != ':') return false;
    const std::size_t valueStart = ++at_;
    std::size_t depth = 0;
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (!isA(c, valueEndByte)) {
        ++at_;
        continue;
      }
      if (c == '"' || c == '\'') {
        skipString();
        continue;
      }
      if (c == '/' && text_.substr(at_).starts_with("/*")) break;  // a comment ends the value here
      if (c == '(') ++depth;
      if (c == ')' && depth > 0) --depth;
      if (depth == 0 && (c == ';' || c == '{' || c == '}')) break;
      ++at_;
    }
    found = {name, text_.substr(valueStart, at_ - valueStart), high < 0x80};
    return true;
  }

  std::string_view text_;
  Dialect dialect_;
  std::size_t at_ = 0;
  bool statementStart_ = true;
};

}  // namespace

const char* CSSError::what() const noexcept {
  switch (value) {
    case noColors: return "Style sheet holds no custom property or variable whose value is a color.";
  }
  return "Style sheet holds no custom property or variable whose value is a color.";
}

ImportResult importPalette(const platform::URL& url) {
  const platform::Data data = platform::readFile(url);
  const Dialect dialect = platform::unicode::lowercased(url.pathExtension()) == "scss" ? Dialect::scss : Dialect::css;
  return importPalette(data, url.deletingPathExtension().lastPathComponent(), dialect);
}

ImportResult importPalette(const platform::Data& data, std::string sourceName, Dialect dialect) {
  return importPalette(data, std::move(sourceName), dialect, ImportOptions{});
}

ImportResult importPalette(const platform::Data& data, std::string sourceName, Dialect dialect,
                           const ImportOptions& options) {
  std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  Scanner scanner(text, dialect);
  DeclaredColors declared;
  Scanner::Declaration declaration;
  SheetColor color;
  while (scanner.next(declaration)) {
    if (cssColor(declaration.value, color))
      declared.add({declaration.name.data(), declaration.name.size(), color.opacity, color.hex, declaration.asciiName,
                    DeclaredColors::hashOf(declaration.name)});
  }
  declared.finish();
  const auto imported = static_cast<std::int64_t>(declared.list().size());
  if (imported == 0) throw CSSError(CSSError::noColors);
  const std::size_t kept = std::min<std::size_t>(declared.list().size(), options.maximumColors);
  auto paletteColor = [](const Declared& each) {
    char hex[sizeof each.hex];
    std::memcpy(hex, &each.hex, sizeof hex);
    return PaletteColor(each.asciiName ? std::string(each.name()) : platform::unicode::repairedUTF8(each.name()),
                        std::string_view(hex, 7), each.opacity, PaletteColorSpace::srgb);
  };
  ImportResult result{Palette(std::move(sourceName)), "CSS", imported};
  return withColors(
      std::move(result), kept,
      [&](auto&& onColor) {
        declared.list().forEach(kept, [&](const Declared& each) { onColor(paletteColor(each)); });
      },
      options);
}

}  // namespace vantel::CSSImporter
