#include "vantel/core/exporters/export_names.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <stdexcept>
#include <charconv>

#include "vantel/platform/unicode/transliteration.hpp"

namespace vantel::ExportNames {
namespace {

// No identifier's slot: its position half is one no list reaches.
constexpr std::uint64_t empty = UINT64_MAX;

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

std::string_view IdentifierList::operator[](std::size_t index) const {
  const std::size_t start = index == 0 ? 0 : ends_[index - 1];
  return std::string_view(text_).substr(start, ends_[index] - start);
}

void IdentifierList::reserve(std::size_t count) {
  ends_.reserve(count);
  text_.reserve(count * 12);  // "color-123456": a first guess, often right
}

void IdentifierList::push_back(std::string_view identifier) {
  // Positions are 32-bit: four gigabytes of identifiers is beyond any
  // palette a reader keeps.
  if (text_.size() + identifier.size() > UINT32_MAX) throw std::length_error("too many identifiers");
  text_ += identifier;
  ends_.push_back(static_cast<std::uint32_t>(text_.size()));
}

IdentifierList identifiers(std::span<const PaletteColor> colors, const Rules& rules) {
  // Every identifier given so far, the taken ones first, in an open-address
  // table of their positions: a few bytes per colour where a set of strings
  // would take some seventy. Beside each, the number its base takes next.
  IdentifierList result;
  result.reserve(colors.size());
  const std::size_t taken = rules.taken.size();
  std::vector<std::uint32_t> nextNumber;
  nextNumber.reserve(taken + colors.size());
  // Each slot holds the upper half of the identifier's hash beside its
  // position, so that a probe reads the identifier only when both halves
  // agree.
  std::vector<std::uint64_t> table(std::bit_ceil(std::max<std::size_t>(16, (taken + colors.size()) * 5 / 4)), empty);
  const std::size_t mask = table.size() - 1;
  const auto text = [&](std::uint64_t at) {
    const auto index = static_cast<std::uint32_t>(at);
    return index < taken ? rules.taken[index] : result[index - taken];
  };
  const auto slot = [&](std::string_view identifier) -> std::uint64_t& {
    const std::uint64_t hash = std::hash<std::string_view>{}(identifier);
    const std::uint64_t tag = hash & 0xFFFFFFFF00000000u;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask)
      if (table[at] == empty || ((table[at] & 0xFFFFFFFF00000000u) == tag && text(table[at]) == identifier))
        return table[at];
  };
  const auto tagged = [](std::string_view identifier, std::size_t index) {
    return (std::hash<std::string_view>{}(identifier)&0xFFFFFFFF00000000u) | index;
  };
  for (std::size_t i = 0; i < taken; ++i) {
    nextNumber.push_back(2);
    if (std::uint64_t& at = slot(rules.taken[i]); at == empty) at = tagged(rules.taken[i], i);
  }
  const auto add = [&](std::string_view identifier, std::uint64_t& at) {
    at = tagged(identifier, taken + result.size());
    result.push_back(identifier);
    nextNumber.push_back(2);
  };

  const auto baseOf = [&](std::size_t i) {
    std::vector<std::string> parts = words(colors[i].name ? std::string_view(*colors[i].name) : std::string_view());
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
    return base;
  };

  // The bases are made a batch at a time and their slots fetched into the
  // cache before any is looked at: a large palette's table lies far beyond
  // the cache, and waiting for each slot in turn would take most of the time.
  constexpr std::size_t batchSize = 32;
  std::string bases[batchSize];
  std::string candidate;
  for (std::size_t i = 0; i < colors.size(); ++i) {
    const std::size_t k = i % batchSize;
    if (k == 0)
      for (std::size_t j = 0; j < batchSize && i + j < colors.size(); ++j) {
        bases[j] = baseOf(i + j);
        __builtin_prefetch(&table[std::hash<std::string_view>{}(bases[j]) & mask]);
      }
    const std::string& base = bases[k];
    std::uint64_t& baseAt = slot(base);
    if (baseAt == empty) {
      add(base, baseAt);
      continue;
    }
    // A camel-case name that ends in a digit takes "_" before its number,
    // so that a second "gray100" is gray100_2 rather than gray1002.
    std::string_view numberSeparator = separator(rules.style);
    if (numberSeparator.empty() && isDigit(base.back())) numberSeparator = "_";
    // Each base remembers its last number, so many equal names cost no
    // more than distinct ones.
    const auto baseIndex = static_cast<std::uint32_t>(baseAt);
    while (true) {
      candidate = base;
      candidate += numberSeparator;
      candidate += decimal(nextNumber[baseIndex]++);
      if (std::uint64_t& at = slot(candidate); at == empty) {
        add(candidate, at);
        break;
      }
    }
  }
  return result;
}

}  // namespace vantel::ExportNames
