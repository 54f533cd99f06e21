#include "vantel/cli/terminal_text.hpp"

#include "vantel/platform/unicode/display_width.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::cli {

std::string terminalText(std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  const std::string valid = platform::unicode::repairedUTF8(text);
  std::string out;
  out.reserve(valid.size());
  for (std::size_t i = 0; i < valid.size(); ++i) {
    const auto c = static_cast<unsigned char>(valid[i]);
    // In valid UTF-8 the C1 controls are exactly C2 80 to C2 9F.
    const bool c1 = c == 0xC2 && i + 1 < valid.size() && static_cast<unsigned char>(valid[i + 1]) <= 0x9F;
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c == 0x7F) {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 0xF];
    } else if (c1) {
      const auto code = static_cast<unsigned char>(valid[++i]);
      out += "\\u00";
      out += hex[code >> 4];
      out += hex[code & 0xF];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string padded(std::string_view text, std::size_t columns) {
  std::string out(text);
  const std::size_t width = platform::unicode::columnWidth(text);
  if (width < columns) out.append(columns - width, ' ');
  return out;
}

}  // namespace vantel::cli
