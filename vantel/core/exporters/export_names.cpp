#include "vantel/core/exporters/export_names.hpp"

#include <algorithm>
#include <charconv>
#include <unordered_map>
#include <unordered_set>

#include "vantel/platform/unicode/transliteration.hpp"

namespace vantel::ExportNames {
namespace {

// More than any identifier keeps, and short enough to transliterate quickly.
constexpr std::size_t maximumNameBytes = 256;

bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetterOrDigit(char c) { return isUpper(c) || isLower(c) || isDigit(c); }
char lower(char c) { return isUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) { return isLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }

std::string decimal(std::size_t value) {
  char buffer[24];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

std::string_view boundedName(std::string_view name) {
  if (name.size() <= maximumNameBytes) return name;
  std::size_t end = maximumNameBytes;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end);
}

// Splits a run of letters and digits where camel case starts a word:
// "brandRed" and "HTMLColor" give two words each, "0F" one.
void appendSplit(std::vector<std::string>& words, const std::string& run) {
  std::size_t start = 0;
  for (std::size_t i = 1; i < run.size(); ++i) {
    const bool lowerToUpper = isLower(run[i - 1]) && isUpper(run[i]);
    const bool acronymEnds = isUpper(run[i - 1]) && isUpper(run[i]) && i + 1 < run.size() && isLower(run[i + 1]);
    if (lowerToUpper || acronymEnds) {
      words.push_back(run.substr(start, i - start));
      start = i;
    }
  }
  words.push_back(run.substr(start));
}

std::string_view separator(WordStyle style) {
  switch (style) {
    case WordStyle::kebab: return "-";
    case WordStyle::snake: return "_";
    case WordStyle::lowerCamel:
    case WordStyle::upperCamel: break;
  }
  return "";
}

void appendWord(std::string& out, std::string_view word, bool capitalized) {
  for (std::size_t i = 0; i < word.size(); ++i) out += i == 0 && capitalized ? upper(word[i]) : lower(word[i]);
}

// Joined, stopping before the word that would pass the maximum length; a
// first word longer than that is cut.
std::string boundedJoin(const std::vector<std::string>& words, WordStyle style) {
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::string next = out;
    if (i > 0) next += separator(style);
    appendWord(next, words[i], style == WordStyle::upperCamel || (style == WordStyle::lowerCamel && i > 0));
    if (next.size() > maximumLength) {
      if (i == 0) out = next.substr(0, maximumLength);
      break;
    }
    out = std::move(next);
  }
  return out;
}

}  // namespace

std::vector<std::string> words(std::string_view name) {
  const std::string ascii = platform::unicode::latinASCII(boundedName(name));
  std::vector<std::string> result;
  std::string run;
  for (const char c : ascii) {
    if (isLetterOrDigit(c)) {
      run += c;
    } else if (c == '\'' && !run.empty()) {
      continue;  // "Payne's Grey" is paynes-grey, not payne-s-grey
    } else if (!run.empty()) {
      appendSplit(result, run);
      run.clear();
    }
  }
  if (!run.empty()) appendSplit(result, run);
  return result;
}

std::string joined(const std::vector<std::string>& words, WordStyle style) { return boundedJoin(words, style); }

std::vector<std::string> identifiers(std::span<const PaletteColor> colors, const Rules& rules) {
  std::unordered_set<std::string> used;
  std::unordered_map<std::string, std::size_t> nextNumber;
  for (const std::string_view name : rules.taken) used.emplace(name);
  std::vector<std::string> result;
  result.reserve(colors.size());
  for (std::size_t i = 0; i < colors.size(); ++i) {
    std::vector<std::string> parts = words(colors[i].name.value_or(""));
    if (parts.empty()) parts = {"color", decimal(i + 1)};
    std::string base = boundedJoin(parts, rules.style);
    if (!rules.digitFirst && isDigit(base.front())) {
      parts.insert(parts.begin(), "color");
      base = boundedJoin(parts, rules.style);
    }
    if (std::find(rules.reserved.begin(), rules.reserved.end(), base) != rules.reserved.end()) {
      parts.push_back("color");
      base = boundedJoin(parts, rules.style);
    }
    // A camel-case name that ends in a digit takes "_" before its number,
    // so that a second "gray100" is gray100_2 rather than gray1002.
    std::string_view numberSeparator = separator(rules.style);
    if (numberSeparator.empty() && isDigit(base.back())) numberSeparator = "_";
    // Each base remembers its last number, so many equal names cost no
    // more than distinct ones.
    std::string candidate = base;
    std::size_t& n = nextNumber.try_emplace(base, 2).first->second;
    while (used.contains(candidate)) candidate = base + std::string(numberSeparator) + decimal(n++);
    used.insert(candidate);
    result.push_back(std::move(candidate));
  }
  return result;
}

}  // namespace vantel::ExportNames
