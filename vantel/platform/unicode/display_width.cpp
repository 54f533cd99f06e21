#include "vantel/platform/unicode/display_width.hpp"

#include <algorithm>
#include <cstdint>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace vantel::platform::unicode {

int columnWidth(char32_t scalar) {
  if (scalar < 0x7F) return scalar >= 0x20 ? 1 : 0;
  const auto c = static_cast<UChar32>(scalar);
  // Terminals advance the cursor per scalar: marks sit on the character
  // before them, and the medial and final jamo join the initial one.
  switch (u_charType(c)) {
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_CONTROL_CHAR: return 0;
    case U_FORMAT_CHAR: return scalar == 0xAD ? 1 : 0;  // the soft hyphen shows where it breaks a line
    default: break;
  }
  if ((scalar >= 0x1160 && scalar <= 0x11FF) || (scalar >= 0xD7B0 && scalar <= 0xD7FF)) return 0;
  const auto width = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
  return width == U_EA_WIDE || width == U_EA_FULLWIDTH ? 2 : 1;
}

std::size_t columnWidth(std::string_view text) {
  constexpr UChar32 emojiPresentationSelector = 0xFE0F;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  std::size_t columns = 0;
  std::size_t i = 0;
  // A narrow emoji (☀, ❄, ❤) followed by the emoji presentation selector
  // shows as an emoji picture, two columns wide, in today's terminals.
  bool narrowEmoji = false;
  while (i < text.size()) {
    UChar32 c;
    if (bytes[i] < 0x80) {
      c = bytes[i];
      ++i;
    } else {
      // ICU's offsets are 32-bit: walk the text one bounded window at a time.
      const auto rest = static_cast<std::int32_t>(std::min(text.size() - i, std::size_t{1} << 30));
      std::int32_t offset = 0;
      U8_NEXT(bytes + i, offset, rest, c);
      i += static_cast<std::size_t>(offset);
    }
    if (c < 0) {
      columns += 1;
      narrowEmoji = false;
      continue;
    }
    if (c == emojiPresentationSelector && narrowEmoji) {
      columns += 1;
      narrowEmoji = false;
      continue;
    }
    const int width = columnWidth(static_cast<char32_t>(c));
    columns += static_cast<std::size_t>(width);
    // Digits, # and * are emoji only as keycaps, which a selector alone does not make.
    narrowEmoji = width == 1 && c >= 0x80 && u_hasBinaryProperty(c, UCHAR_EMOJI);
  }
  return columns;
}

}  // namespace vantel::platform::unicode
