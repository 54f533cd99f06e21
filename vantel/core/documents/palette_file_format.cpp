#include "vantel/core/documents/palette_file_format.hpp"

#include "vantel/core/model/palette.hpp"

namespace vantel {
namespace {

struct Names {
  std::string_view raw, display, extension;
};

constexpr Names names[] = {
    {Palette::fileExtension, "Palette document", Palette::fileExtension},
    {"gpl", "GIMP palette", "gpl"},
    {"ase", "Adobe Swatch Exchange", "ase"},
    {"aco", "Photoshop swatches", "aco"},
    {"pal", "JASC palette", "pal"},
    {"hex", "Hex palette", "hex"},
    {"txt", "Paint.NET palette", "txt"},
    {"scribus", "Scribus swatches", "xml"},
};

}  // namespace

std::optional<PaletteFileFormat> PaletteFileFormat::fromRawValue(std::string_view rawValue) {
  for (const Case c : allCases)
    if (names[c].raw == rawValue) return PaletteFileFormat(c);
  return std::nullopt;
}

std::string_view PaletteFileFormat::rawValue() const { return names[value_].raw; }
std::string_view PaletteFileFormat::displayName() const { return names[value_].display; }
std::string_view PaletteFileFormat::fileExtension() const { return names[value_].extension; }

}  // namespace vantel
