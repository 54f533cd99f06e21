#pragma once

#include <optional>
#include <string_view>
#include <variant>

#include "vantel/core/documents/export_format.hpp"
#include "vantel/core/documents/palette_file_format.hpp"
#include "vantel/core/model/palette.hpp"
#include "vantel/platform/foundation/data.hpp"

namespace vantel {

/// What an output file holds: a palette file or an export text.
using OutputFormat = std::variant<PaletteFileFormat, ExportFormat>;

}  // namespace vantel

namespace vantel::PaletteFileService {

/// The format that owns an output file's extension (any case, with or
/// without the leading dot): a palette file's ("color-palette", "gpl",
/// "ase", "aco", "pal", "hex", "txt", "xml" for Scribus) before an export
/// format's ("json", "css", "scss", "js", "swift"; Android XML only by its
/// name). Nothing for an extension that no writer owns.
std::optional<OutputFormat> outputFormat(std::string_view extension);

/// The format with this identifier, the raw value of a palette file format
/// or of an export format (exactly, as `fromRawValue` takes it).
std::optional<OutputFormat> outputFormatNamed(std::string_view identifier);

/// The bytes of the palette in the format: `encode` for the palette
/// document, the palette-file writers, or an export text as UTF-8. Throws
/// what the writer throws (`platform::EncodingError` for a document,
/// `PaletteWriters::WriteError`).
platform::Data exportData(const Palette& palette, OutputFormat format);

}  // namespace vantel::PaletteFileService
