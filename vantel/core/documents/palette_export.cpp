#include "vantel/core/documents/palette_export.hpp"

#include "vantel/core/documents/palette_file_service.hpp"
#include "vantel/core/exporters/aco_writer.hpp"
#include "vantel/core/exporters/ase_writer.hpp"
#include "vantel/core/exporters/exporter.hpp"
#include "vantel/core/exporters/gpl_writer.hpp"
#include "vantel/core/exporters/hex_writer.hpp"
#include "vantel/core/exporters/paint_net_writer.hpp"
#include "vantel/core/exporters/pal_writer.hpp"
#include "vantel/core/exporters/scribus_writer.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::PaletteFileService {

std::optional<OutputFormat> outputFormat(std::string_view extensionText) {
  if (extensionText.starts_with('.')) extensionText.remove_prefix(1);
  const std::string extension = platform::unicode::lowercased(extensionText);
  for (const auto c : PaletteFileFormat::allCases)
    if (PaletteFileFormat(c).fileExtension() == extension) return PaletteFileFormat(c);
  for (const auto c : ExportFormat::allCases)
    if (ExportFormat(c).fileExtension() == extension) return ExportFormat(c);
  return std::nullopt;
}

std::optional<OutputFormat> outputFormatNamed(std::string_view identifier) {
  if (const auto file = PaletteFileFormat::fromRawValue(identifier)) return *file;
  if (const auto text = ExportFormat::fromRawValue(identifier)) return *text;
  return std::nullopt;
}

platform::Data exportData(const Palette& palette, OutputFormat format) {
  if (const auto* text = std::get_if<ExportFormat>(&format)) {
    const std::string exported = Exporter::exportText(palette, *text);
    return platform::Data(exported.begin(), exported.end());
  }
  switch (std::get<PaletteFileFormat>(format)) {
    case PaletteFileFormat::gpl: return PaletteWriters::gplData(palette);
    case PaletteFileFormat::ase: return PaletteWriters::aseData(palette);
    case PaletteFileFormat::aco: return PaletteWriters::acoData(palette);
    case PaletteFileFormat::pal: return PaletteWriters::palData(palette);
    case PaletteFileFormat::hex: return PaletteWriters::hexData(palette);
    case PaletteFileFormat::txt: return PaletteWriters::paintNETData(palette);
    case PaletteFileFormat::scribus: return PaletteWriters::scribusData(palette);
    case PaletteFileFormat::colorPalette: break;
  }
  return encode(palette);
}

}  // namespace vantel::PaletteFileService
