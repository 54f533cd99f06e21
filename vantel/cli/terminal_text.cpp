#include "vantel/cli/terminal_text.hpp"

#include "vantel/platform/unicode/display_width.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::cli {
namespace {

// The bidirectional formatting characters, which reorder what follows them
// on the line (a name could show its hex text backwards, or hide it), and
// the line and paragraph separators, which some terminals break lines at:
// escaped as the controls are. Each is three bytes in UTF-8 but U+061C.
bool isFormattingCharacter(char32_t code) {
  return code == 0x061C || code == 0x200E || code == 0x200F || (code >= 0x2028 && code <= 0x202E) ||
         (code >= 0x2066 && code <= 0x2069);
}

}  // namespace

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
    } else if ((c == 0xD8 || c == 0xE2) && i + 1 < valid.size()) {
      // Valid UTF-8: a two-byte D8 sequence, or a three-byte E2 one.
      const auto second = static_cast<unsigned char>(valid[i + 1]);
      const std::size_t length = c == 0xD8 ? 2 : 3;
      char32_t code = c == 0xD8 ? (0x18u << 6 | (second & 0x3F)) : 0;
      if (length == 3 && i + 2 < valid.size())
        code = 0x2u << 12 | (second & 0x3Fu) << 6 | (static_cast<unsigned char>(valid[i + 2]) & 0x3Fu);
      if (isFormattingCharacter(code)) {
        out += "\\u";
        for (const int shift : {12, 8, 4, 0}) out += hex[(code >> shift) & 0xF];
        i += length - 1;
      } else {
        out += static_cast<char>(c);
      }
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
