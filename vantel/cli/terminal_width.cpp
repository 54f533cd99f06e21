#include "vantel/cli/terminal_width.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace vantel::cli {
namespace {

// Wider than any screen: a larger number is a mistake, not a terminal.
constexpr std::size_t maximumColumns = 10000;

}  // namespace

std::optional<std::size_t> terminalColumns() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
    return std::min<std::size_t>(size.ws_col, maximumColumns);
  const char* set = std::getenv("COLUMNS");
  if (set == nullptr) return std::nullopt;
  std::size_t columns = 0;
  const char* end = set + std::strlen(set);
  const auto [stop, error] = std::from_chars(set, end, columns);
  if (error != std::errc() || stop != end || columns == 0 || columns > maximumColumns) return std::nullopt;
  return columns;
}

}  // namespace vantel::cli
