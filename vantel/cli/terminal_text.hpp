#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vantel::cli {

/// Text from a file or an argument as it may go to a terminal: ill-formed
/// UTF-8 repaired and every control character (C0, DEL and C1) written as
/// an escape ("\n", "\x1b", "\u009b"), so that a name cannot move the
/// cursor, clear or retitle the terminal, or forge a line of output.
std::string terminalText(std::string_view text);

/// The text followed by spaces up to `columns` terminal columns; East Asian
/// wide characters take two columns, combining marks none.
std::string padded(std::string_view text, std::size_t columns);

}  // namespace vantel::cli
