#pragma once

#include "vantel/core/model/palette.hpp"
#include "vantel/core/model/palette_color.hpp"
#include "vantel/platform/foundation/json_reader.hpp"
#include "vantel/platform/foundation/json_writer.hpp"

// The keyed JSON object form of the records: every field under its own
// name, ids included. Palette documents use another form (PaletteFile).
namespace vantel {

/// {"id", "name" (only when present), "hex", "opacity", "colorSpace"}.
platform::JSONValue encodeJSON(const PaletteColor& color);
/// {"id", "name", "colors", "createdDate", "modifiedDate", "isFavorite"}.
platform::JSONValue encodeJSON(const Palette& palette);

/// Stores every value as found (no normalising, no clamping). Throws
/// `DecodingError` on a missing key, a wrong type, null in a required key,
/// an unknown colour space or an id that is not a UUID.
PaletteColor decodePaletteColor(const platform::JSONNode& node);
Palette decodePalette(const platform::JSONNode& node);

}  // namespace vantel
