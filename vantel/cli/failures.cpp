#include "vantel/cli/failures.hpp"

#include <cstdio>

#include "vantel/cli/terminal_text.hpp"

namespace vantel::cli {

void report(const std::exception& failure) {
  // File names and readers' messages may hold anything.
  std::fprintf(stderr, "vantel: %s\n", terminalText(failure.what()).c_str());
}

}  // namespace vantel::cli
