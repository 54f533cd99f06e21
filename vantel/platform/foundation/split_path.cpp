#include "vantel/platform/foundation/split_path.hpp"

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace vantel::platform::SplitPath {
namespace {

// Where one word ended and the next began; no path holds it.
constexpr char wordBreak = '\0';

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

std::vector<std::string_view> pieces(std::string_view component) {
  std::vector<std::string_view> result;
  for (std::size_t start = 0;;) {
    const std::size_t end = component.find(wordBreak, start);
    result.push_back(component.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return result;
    start = end + 1;
  }
}

// Whether the name is the pieces with a run of one or more blanks between each two.
bool fits(std::string_view name, const std::vector<std::string_view>& pieces) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) {
      const std::size_t blanks = at;
      while (at < name.size() && isBlank(name[at])) ++at;
      if (at == blanks) return false;
    }
    if (name.substr(at, pieces[i].size()) != pieces[i]) return false;
    at += pieces[i].size();
  }
  return at == name.size();
}

// The one entry of the folder that the pieces fit, or nothing when none or several do.
std::optional<std::string> onlyFit(const std::string& folder, const std::vector<std::string_view>& pieces) {
  std::error_code error;
  std::filesystem::directory_iterator entry(folder.empty() ? "." : folder, error);
  std::optional<std::string> found;
  for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    std::string name = entry->path().filename().string();
    if (!fits(name, pieces)) continue;
    if (found) return std::nullopt;
    found = std::move(name);
  }
  return found;
}

}  // namespace

std::string rejoined(const std::vector<std::string>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += wordBreak;
    text += words[i];
  }
  // Name by name: a break never holds a slash, so each name is resolved in
  // the folder the names before it make.
  std::string path;
  for (std::size_t start = 0;;) {
    const std::size_t slash = text.find('/', start);
    const std::string_view name =
        std::string_view(text).substr(start, slash == std::string::npos ? slash : slash - start);
    if (name.find(wordBreak) == std::string_view::npos) {
      path += name;
    } else {
      const auto parts = pieces(name);
      if (const auto entry = onlyFit(path, parts)) {
        path += *entry;
      } else {
        for (std::size_t i = 0; i < parts.size(); ++i) {
          if (i > 0) path += ' ';
          path += parts[i];
        }
      }
    }
    if (slash == std::string::npos) return path;
    path += '/';
    start = slash + 1;
  }
}

}  // namespace vantel::platform::SplitPath
