#include "vantel/core/importers/css_importer.hpp"

#include <algorithm>
#include <optional>
#include <string_view>
#include <cstdint>
#include <functional>
#include <vector>

#include "vantel/core/color/color_text.hpp"
#include "vantel/core/color/hex_form.hpp"
#include "vantel/platform/foundation/file_io.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::CSSImporter {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool isNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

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

std::optional<ColorEngine::RGBA> cssColor(std::string_view value) {
  return ColorEngine::readCSSColor(withoutFlags(value));
}

// The names declared so far, in one flat open-addressing table: a node set
// spends most of a large sheet's import waiting on memory.
class NameSet {
 public:
  /// False when the name is already there.
  bool insert(std::string_view name) {
    if (2 * (names_.size() + 1) > slots_.size()) grow();
    const std::uint64_t tag = std::hash<std::string_view>{}(name) >> 32 << 32;
    for (std::size_t at = start(tag);; at = (at + 1) & (slots_.size() - 1)) {
      const std::uint64_t slot = slots_[at];
      if (slot == 0) {
        names_.push_back(name);
        slots_[at] = tag | names_.size();
        return true;
      }
      if ((slot ^ tag) >> 32 == 0 && names_[(slot & 0xFFFFFFFF) - 1] == name) return false;
    }
  }

 private:
  // The slot is found from the stored half of the hash, so growing needs
  // no name hashed again.
  std::size_t start(std::uint64_t slot) const { return (slot >> 32) & (slots_.size() - 1); }

  void grow() {
    std::vector<std::uint64_t> old(std::max<std::size_t>(64, 2 * slots_.size()), 0);
    old.swap(slots_);
    for (const std::uint64_t slot : old) {
      if (slot == 0) continue;
      std::size_t at = start(slot);
      while (slots_[at] != 0) at = (at + 1) & (slots_.size() - 1);
      slots_[at] = slot;
    }
  }

  std::vector<std::uint64_t> slots_;  // the hash's upper half and the name's index + 1; 0 is empty
  std::vector<std::string_view> names_;
};

// One pass over the text: comments and strings are skipped; a declaration
// is looked for only where a statement can start.
class Scanner {
 public:
  Scanner(std::string_view text, Dialect dialect) : text_(text), dialect_(dialect) {}

  struct Declaration {
    std::string_view name, value;
  };

  std::optional<Declaration> next() {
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
        if (auto found = declaration()) return found;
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
    return std::nullopt;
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
  // parentheses and strings. Nothing when no ":" follows the name; the
  // scanner then stands after the name.
  std::optional<Declaration> declaration() {
    const std::size_t start = at_ + (text_[at_] == '$' ? 1 : 2);
    std::size_t end = start;
    while (end < text_.size() && isNameCharacter(text_[end])) ++end;
    at_ = end;
    if (end == start) return std::nullopt;
    const std::string_view name = text_.substr(start, end - start);
    while (at_ < text_.size() && (isSpace(text_[at_]) || skipComment()))
      if (at_ < text_.size() && isSpace(text_[at_])) ++at_;
    if (at_ >= text_.size() || text_[at_] != ':') return std::nullopt;
    const std::size_t valueStart = ++at_;
    std::size_t depth = 0;
    while (at_ < text_.size()) {
      const char c = text_[at_];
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
    return Declaration{name, text_.substr(valueStart, at_ - valueStart)};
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
  NameSet seen;
  std::vector<PaletteColor> colors;
  std::int64_t imported = 0;
  while (const auto declaration = scanner.next()) {
    const auto rgba = cssColor(declaration->value);
    if (!rgba || !seen.insert(declaration->name)) continue;
    ++imported;
    if (colors.size() == options.maximumColors) continue;
    colors.emplace_back(platform::unicode::repairedUTF8(declaration->name),
                        ColorEngine::hex({rgba->r, rgba->g, rgba->b, 1.0}), rgba->a, PaletteColorSpace::srgb);
  }
  if (imported == 0) throw CSSError(CSSError::noColors);
  Palette palette(std::move(sourceName), std::move(colors));
  return ImportResult{std::move(palette), "CSS", imported};
}

}  // namespace vantel::CSSImporter
