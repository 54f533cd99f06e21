#include "vantel/core/documents/palette_content_type.hpp"

namespace vantel {

const platform::ContentType& vantelPalette() {
  static const platform::ContentType type =
      platform::ContentType::exportedAs("com.vantel.palette", platform::ContentType::json());
  return type;
}

}  // namespace vantel
