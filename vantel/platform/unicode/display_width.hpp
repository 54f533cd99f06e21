#pragma once

#include <cstddef>
#include <string_view>

namespace vantel::platform::unicode {

/// The columns a terminal gives one scalar: 0 for combining and enclosing
/// marks, format characters, controls and the medial and final Hangul jamo;
/// 2 for East Asian wide and fullwidth characters (emoji among them); 1
/// otherwise. The same under every locale.
int columnWidth(char32_t scalar);

/// The sum of the columns of the text's scalars, a narrow emoji with the
/// emoji presentation selector (U+FE0F) after it taking two; ill-formed
/// UTF-8 counts one column per bad sequence, as its replacement character
/// would.
std::size_t columnWidth(std::string_view text);

}  // namespace vantel::platform::unicode
