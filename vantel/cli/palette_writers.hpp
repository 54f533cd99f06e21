#pragma once

#include <string>

#include "vantel/core/documents/palette_export.hpp"
#include "vantel/core/model/palette.hpp"
#include "vantel/platform/foundation/file_io.hpp"

// Writing palettes for `convert`, `merge` and `export`, in the formats that
// the core's output-format lookup names.
namespace vantel::cli {

/// The format --format names (a palette file's or an export format's id);
/// a usage error for any other text.
OutputFormat namedFormat(const std::string& id);

/// The format that owns OUTPUT's extension; a usage error when no writer
/// owns it, or for standard output, which has none.
OutputFormat formatForOutput(const std::string& output);

/// The ids --format takes, as "color-palette, gpl, ..." for messages.
std::string formatIDs();

/// The palette files' extensions that choose a writer, ".color-palette, .gpl, ...".
std::string writerExtensions();

/// The extension an export of this format is written with.
std::string extensionOf(OutputFormat format);

/// Writes the palette in the format to `output` ("-" for standard output),
/// atomically and as it is made; an existing file is replaced only with
/// `force`. Throws `FileFailure` naming the output.
void writePalette(const Palette& palette, OutputFormat format, const std::string& output, bool force);

/// The palette document: the same bytes as `PaletteFileService::encode`,
/// made colour by colour instead of from the whole JSON tree.
void writeDocument(const Palette& palette, platform::ByteSink& out);

}  // namespace vantel::cli
