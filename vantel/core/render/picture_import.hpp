#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vantel/core/importers/import_result.hpp"
#include "vantel/core/render/palette_preview_renderer.hpp"
#include "vantel/platform/foundation/url.hpp"

// Reading a foreign palette file for a picture, as the thumbnail and the
// preview do: Lab entries converted, the platform's file bound, only the
// colours a picture shows kept (all counted).
namespace vantel::PictureImport {

/// What a palette is called whose file holds no name of its own (swatch
/// exchange, Photoshop, LibreOffice and colour-list files never do).
enum class Naming {
  /// The file's base name, as import names it: the preview window.
  baseName,
  /// The format's title: thumbnails, which hosts may make of a copy under a
  /// name of their own (GNOME's sandbox), and which look the same everywhere.
  formatTitle,
};

/// Whether a picture of the file imports it: a format import reads other
/// than the palette document, which keeps its own path, as do files of no
/// format import knows.
bool isForeignFormat(const platform::URL& url);

/// The file as a picture needs it, or nothing when its reader refuses it:
/// the first `maximumColors` colours (those a picture shows unless told
/// otherwise), named as `naming` says where the file holds no name. File
/// errors (`CocoaError`) and running out of memory pass unchanged.
std::optional<ImportResult> importForPicture(const platform::URL& url, Naming naming,
                                             std::size_t maximumColors = PalettePreviewRenderer::maximumSwatches);

/// The name of the format of files with this extension (any case), as the
/// desktop's MIME type calls it: "Photoshop colour swatches" for "aco"; a
/// .pal file's first bytes tell its two forms apart. An extension of no
/// known format gives its upper-case text and " palette".
std::string formatTitle(std::string_view extension, std::string_view leadingBytes = {});

}  // namespace vantel::PictureImport
