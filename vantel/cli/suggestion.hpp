#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantel::cli {

/// The edit distance of two words: insertions, deletions, substitutions
/// and swaps of two neighbouring letters, one step each.
std::size_t editDistance(std::string_view a, std::string_view b);

/// The choice nearest to `word`, when it is near enough to be a slip: at
/// most two edits, and fewer edits than the word has letters.
std::optional<std::string> nearest(std::string_view word, std::span<const std::string> choices);

}  // namespace vantel::cli
