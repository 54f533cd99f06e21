#include "core/model/palette.hpp"
#include "platform/foundation/content_type.hpp"

// The palette document type belongs to the core; the platform type only
// declares it, as an extension of the type would.
const platform::ContentType& platform::ContentType::vantelPalette() {
  static const ContentType type = exportedAs("com.vantel.palette", json());
  return type;
}
