#include "vantel/platform/foundation/same_file.hpp"

#include <sys/stat.h>

namespace vantel::platform {

bool isSameFile(const URL& input, const URL& output) {
  struct stat in {
  }, out{};
  return ::stat(input.path().c_str(), &in) == 0 && ::stat(output.path().c_str(), &out) == 0 &&
         in.st_dev == out.st_dev && in.st_ino == out.st_ino;
}

}  // namespace vantel::platform
