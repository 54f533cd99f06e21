#pragma once

#include <string>

#include "vantel/core/documents/export_format.hpp"
#include "vantel/core/documents/extra_export_format.hpp"
#include "vantel/core/model/palette.hpp"
#include "vantel/platform/foundation/file_io.hpp"

// The export texts: pure functions from a palette to the text of a target,
// with no file access. Every colour is written, in order, with its opacity;
// names become unique identifiers of the target (see ExportNames). The text
// goes to its sink as it is made, a buffer at a time.
namespace vantel::Exporter {

/// Writes the palette as the format's text; throws only what `out` throws.
void write(const Palette& palette, ExportFormat format, platform::ByteSink& out);
void write(const Palette& palette, ExtraExportFormat format, platform::ByteSink& out);

/// The palette as the format's text, whole; never fails.
std::string exportText(const Palette& palette, ExportFormat format);
std::string exportText(const Palette& palette, ExtraExportFormat format);

}  // namespace vantel::Exporter
