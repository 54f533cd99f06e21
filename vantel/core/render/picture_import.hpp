#pragma once

#include <optional>

#include "vantel/core/importers/import_result.hpp"
#include "vantel/core/render/palette_preview_renderer.hpp"
#include "vantel/platform/foundation/url.hpp"

// Reading a foreign palette file for a picture, as the thumbnail and the
// preview do: Lab entries converted, the platform's file bound, only the
// colours a picture shows kept (all counted).
namespace vantel::PictureImport {

/// Whether a picture of the file imports it: a format import reads other
/// than the palette document, which keeps its own path, as do files of no
/// format import knows.
bool isForeignFormat(const platform::URL& url);

/// The file as a picture needs it, or nothing when its reader refuses it:
/// the first `maximumColors` colours (those a picture shows unless told
/// otherwise). File errors (`CocoaError`) and running out of memory pass
/// unchanged.
std::optional<ImportResult> importForPicture(const platform::URL& url,
                                             std::size_t maximumColors = PalettePreviewRenderer::maximumSwatches);

}  // namespace vantel::PictureImport
