#pragma once

#include <string>
#include <vector>

namespace vantel::test {

struct ProcessResult {
  int status = -1;  // the exit status, or -1 when it did not exit normally
  std::string out;
  std::string err;
};

/// Runs the program with the arguments and the extra environment entries
/// ("NAME=value"; "NAME" alone removes NAME), and waits for it.
ProcessResult runProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});

}  // namespace vantel::test
