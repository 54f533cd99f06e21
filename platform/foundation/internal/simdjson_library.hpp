#pragma once

#include <simdjson.h>

namespace vantel::platform {

/// What simdjson::error_message gives: that inline function reads the
/// library's table of texts itself, which only a linked library has.
const char* simdjsonErrorMessage(simdjson::error_code error);

}  // namespace vantel::platform
