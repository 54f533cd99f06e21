#include "vantel/platform/appkit/internal/system_face.hpp"

#include <unistd.h>

namespace vantel::platform::fonts {

const char* systemFamily() {
  static const bool installed = ::access(regularFaceFile, R_OK) == 0 && ::access(boldFaceFile, R_OK) == 0;
  return installed ? "DejaVu Sans" : "Sans";
}

}  // namespace vantel::platform::fonts
