#include "vantel/cli/suggestion.hpp"

#include <algorithm>
#include <vector>

namespace vantel::cli {

std::size_t editDistance(std::string_view a, std::string_view b) {
  // The optimal string alignment distance, over three rows of the table.
  std::vector<std::size_t> before(b.size() + 1), previous(b.size() + 1), row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      row[j] = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) row[j] = std::min(row[j], before[j - 2] + 1);
    }
    std::swap(before, previous);
    std::swap(previous, row);
  }
  return previous[b.size()];
}

std::optional<std::string> nearest(std::string_view word, std::span<const std::string> choices) {
  std::optional<std::string> best;
  std::size_t bestDistance = 3;
  for (const std::string& choice : choices) {
    const std::size_t distance = editDistance(word, choice);
    if (distance < bestDistance && distance < word.size()) {
      best = choice;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace vantel::cli
