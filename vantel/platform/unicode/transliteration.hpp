#pragma once

#include <string>
#include <string_view>

namespace vantel::platform::unicode {

/// The text in Latin letters and then in ASCII where it has an ASCII form
/// (ICU's "Any-Latin; Latin-ASCII": "红梅色" gives "hong mei se", "Crème"
/// gives "Creme"); characters without one, such as emoji, are kept as they
/// are. Ill-formed UTF-8 is repaired first; text of more than 2^28 bytes
/// is only repaired.
std::string latinASCII(std::string_view text);

}  // namespace vantel::platform::unicode
