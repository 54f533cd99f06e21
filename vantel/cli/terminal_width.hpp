#pragma once

#include <cstddef>
#include <optional>

namespace vantel::cli {

/// Standard output's terminal width in columns; where standard output is no
/// terminal, COLUMNS when it holds a whole number from 1 to 10000; else
/// nothing.
std::optional<std::size_t> terminalColumns();

}  // namespace vantel::cli
