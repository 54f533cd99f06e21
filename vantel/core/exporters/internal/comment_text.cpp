#include "vantel/core/exporters/internal/comment_text.hpp"

#include "vantel/core/exporters/internal/export_text.hpp"

namespace vantel::ExportText {

std::string commentText(std::string_view text, std::span<const std::string_view> pairs) {
  std::string out;
  for (const char c : singleLine(text)) {
    if (!out.empty())
      for (const std::string_view pair : pairs)
        if (pair.size() == 2 && out.back() == pair[0] && c == pair[1]) {
          out += ' ';
          break;
        }
    out += c;
  }
  return out;
}

}  // namespace vantel::ExportText
