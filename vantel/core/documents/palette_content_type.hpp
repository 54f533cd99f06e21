#pragma once

#include "vantel/platform/foundation/content_type.hpp"

namespace vantel {

/// The palette document type, `com.vantel.palette`, conforming to JSON; made once on first use.
const platform::ContentType& vantelPalette();

}  // namespace vantel
