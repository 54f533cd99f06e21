#include <gtest/gtest.h>

#include "vantel/core/documents/palette_export.hpp"
#include "vantel/core/documents/palette_file_service.hpp"
#include "tests/support/test_support.hpp"

using namespace vantel;

namespace {

TEST(PaletteFileFormat, Vocabulary) {
  std::vector<std::string> rows;
  for (const auto c : PaletteFileFormat::allCases) {
    const PaletteFileFormat format = c;
    rows.push_back(std::string(format.id()) + "|" + std::string(format.displayName()) + "|" +
                   std::string(format.fileExtension()));
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"color-palette|Palette document|color-palette", "gpl|GIMP palette|gpl",
                                            "ase|Adobe Swatch Exchange|ase", "aco|Photoshop swatches|aco",
                                            "pal|JASC palette|pal", "hex|Hex palette|hex", "txt|Paint.NET palette|txt",
                                            "scribus|Scribus swatches|xml"}));
  EXPECT_EQ(PaletteFileFormat::fromRawValue("gpl"), PaletteFileFormat(PaletteFileFormat::gpl));
  EXPECT_EQ(PaletteFileFormat::fromRawValue("GPL"), std::nullopt);
}

TEST(PaletteExport, OutputFormatByExtension) {
  const struct {
    std::string_view extension;
    std::optional<OutputFormat> format;
  } cases[] = {
      {"color-palette", PaletteFileFormat::colorPalette},
      {"Color-Palette", PaletteFileFormat::colorPalette},
      {"gpl", PaletteFileFormat::gpl},
      {"ASE", PaletteFileFormat::ase},
      {".aco", PaletteFileFormat::aco},
      {"PAL", PaletteFileFormat::pal},
      {"hex", PaletteFileFormat::hex},
      {"txt", PaletteFileFormat::txt},
      {"json", ExportFormat::json},
      {"css", ExportFormat::css},
      {"scss", ExportFormat::scss},
      {"js", ExportFormat::tailwind},
      {"swift", ExportFormat::swift},
      {"XML", PaletteFileFormat::scribus},  // Android XML goes by its name
      // No writer owns these: read-only formats, labels that are no
      // extension, and nothing at all.
      {"clr", std::nullopt},
      {"tailwind", std::nullopt},
      {"acb", std::nullopt},
      {"png", std::nullopt},
      {"", std::nullopt},
      {".", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(PaletteFileService::outputFormat(c.extension), c.format) << c.extension;
}

TEST(PaletteExport, OutputFormatByIdentifier) {
  EXPECT_EQ(PaletteFileService::outputFormatNamed("tailwind"), OutputFormat(ExportFormat::tailwind));
  EXPECT_EQ(PaletteFileService::outputFormatNamed("androidXML"), OutputFormat(ExportFormat::androidXML));
  EXPECT_EQ(PaletteFileService::outputFormatNamed("color-palette"), OutputFormat(PaletteFileFormat::colorPalette));
  EXPECT_EQ(PaletteFileService::outputFormatNamed("js"), std::nullopt);
  EXPECT_EQ(PaletteFileService::outputFormatNamed("JSON"), std::nullopt);
}

TEST(PaletteExport, EachFormatWritesItsOwnKindOfFile) {
  Palette palette("Sunset");
  palette.colors = {PaletteColor("Orange", "#FF8000", 0.5)};
  const struct {
    OutputFormat format;
    std::string_view start;
  } cases[] = {
      {PaletteFileFormat::gpl, "GIMP Palette\n"},
      {PaletteFileFormat::ase, "ASEF"},
      {PaletteFileFormat::aco, {"\0\1\0\1", 4}},
      {PaletteFileFormat::scribus, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SCRIBUSCOLORS Name=\"Sunset\">"},
      {ExportFormat::json, "[\n  {\n    \"name\" : \"Orange\""},
      {ExportFormat::css, "@charset"},
      {ExportFormat::scss, "// Sunset\n\n$orange"},
      {ExportFormat::tailwind, "// Sunset\n/** @type"},
      {ExportFormat::swift, "// Sunset\n\nimport SwiftUI"},
      {ExportFormat::androidXML, "<?xml"},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(test::text(PaletteFileService::exportData(palette, c.format)).starts_with(c.start)) << c.start;
  const Palette document =
      PaletteFileService::decode(PaletteFileService::exportData(palette, PaletteFileFormat::colorPalette));
  EXPECT_EQ(document.name, "Sunset");
  ASSERT_EQ(document.colors.size(), 1u);
  EXPECT_EQ(document.colors[0].opacity, 0.5);
}

}  // namespace
