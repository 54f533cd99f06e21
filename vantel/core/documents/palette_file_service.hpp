#pragma once

#include <cstddef>

#include "vantel/core/model/palette.hpp"
#include "vantel/platform/foundation/content_type.hpp"
#include "vantel/platform/foundation/data.hpp"
#include "vantel/platform/foundation/file_io.hpp"
#include "vantel/platform/foundation/url.hpp"

// Reading and writing palette documents. Errors of file access
// (`platform::CocoaError`) and of JSON coding (`platform::DecodingError`,
// `platform::EncodingError`) reach the caller unchanged.
namespace vantel::PaletteFileService {

/// The palette document type, `vantelPalette()`, copied once.
const platform::ContentType& contentType();

/// Reads the whole file and decodes it; a file of more than `maximumBytes`
/// bytes is refused (Cocoa error 263), as is anything but a regular file.
Palette load(const platform::URL& url, std::size_t maximumBytes = platform::defaultMaximumFileBytes);
/// Decodes a whole document: all or nothing.
Palette decode(const platform::Data& data);
/// The document text: sorted keys, pretty-printed, ISO 8601 dates.
platform::Data encode(const Palette& palette);
/// Encodes, then writes atomically; on any failure the file is untouched.
void save(const Palette& palette, const platform::URL& url);

}  // namespace vantel::PaletteFileService
