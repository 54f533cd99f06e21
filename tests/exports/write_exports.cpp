// Writes every export and palette file of every sample palette, and of a
// palette of awkward names, into a folder, with a manifest of what each
// must hold, for the checks with real parsers (check_exports.sh).
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "vantel/core/documents/palette_export.hpp"
#include "vantel/core/documents/palette_import.hpp"
#include "vantel/core/exporters/internal/tailwind_names.hpp"
#include "vantel/platform/foundation/file_io.hpp"
#include "vantel/platform/foundation/json_writer.hpp"

using namespace vantel;
namespace fs = std::filesystem;

namespace {

// Names that break a careless exporter, in every colour space and at
// several opacities.
Palette awkwardPalette() {
  const std::vector<std::pair<std::optional<std::string>, double>> names = {
      {std::nullopt, 1},
      {"", 0.5},
      {"100", 1},
      {"2nd \"quoted\" 'name'", 0.25},
      {"红梅色 (Light Red)", 1},
      {"桜色  さくらいろ", 1},
      {"😀🎨", 0.75},
      {"end */ of /* comment", 1},
      {"-- double -- dash --", 1},
      {"Duplicate", 1},
      {"duplicate", 1},
      {"DUPLICATE", 0.1},
      {"back\\slash \\(interpolated) \\u{41}", 1},
      {"line\nbreak\r\nand\ttab \u2028 separator", 1},
      {"</resources><color name=\"x\">&amp;", 1},
      {"${template} `tick`", 0},
      {"class", 1},
      {"default", 1},
      {"self", 1},
      {"import", 1},
      {"palette", 1},
      {"all", 1},
      {"__proto__", 1},
      {"constructor", 1},
      {"Crème Brûlée", 0.999},
      {std::string(300, 'x') + " long", 1},
  };
  Palette palette("Awkward \"*/\" -- <Palette> \u2028 名前");
  const PaletteColorSpace spaces[] = {PaletteColorSpace::srgb, PaletteColorSpace::displayP3,
                                      PaletteColorSpace::genericRGB};
  const char* hexes[] = {"#FF8000", "#3366CC", "#00A86B", "#000000", "#FFFFFF", "#7F7F80"};
  for (std::size_t i = 0; i < names.size(); ++i)
    palette.colors.emplace_back(names[i].first, hexes[i % 6], names[i].second, spaces[i % 3]);
  return palette;
}

std::vector<fs::path> sampleFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  if (!fs::is_directory(folder)) {
    std::printf("write_exports: no samples at %s, only the awkward names\n", folder.string().c_str());
    return files;
  }
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().extension() != ".md" && entry.path().extension() != ".json")
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

platform::JSONValue describe(const Palette& palette, const std::string& stem, const fs::path& out) {
  platform::JSONValue::Array colors;
  for (const PaletteColor& color : palette.colors)
    colors.push_back(platform::JSONValue::Object{
        {"name", color.name ? platform::JSONValue(*color.name) : platform::JSONValue(nullptr)},
        {"displayName", color.displayName()},
        {"hex", color.hex},
        {"opacity", color.opacity},
        {"colorSpace", std::string(color.colorSpace.rawValue())},
    });
  platform::JSONValue::Object files;
  const OutputFormat formats[] = {ExportFormat::json,
                                  ExportFormat::css,
                                  ExportFormat::scss,
                                  ExportFormat::tailwind,
                                  ExportFormat::swift,
                                  ExportFormat::androidXML,
                                  PaletteFileFormat::gpl,
                                  PaletteFileFormat::ase,
                                  PaletteFileFormat::aco,
                                  PaletteFileFormat::colorPalette,
                                  ExtraExportFormat::tailwindTheme,
                                  ExtraExportFormat::designTokens};
  for (const OutputFormat& format : formats) {
    const std::string id(std::visit([](auto f) { return f.rawValue(); }, format));
    const std::string extension(std::visit([](auto f) { return f.fileExtension(); }, format));
    const fs::path file = out / (stem + "." + id + "." + extension);
    platform::writeFile(PaletteFileService::exportData(palette, format), platform::URL::fileURL(file.string()));
    files.emplace_back(id, file.string());
  }
  return platform::JSONValue::Object{{"source", stem},
                                     {"name", palette.name},
                                     {"tailwindKey", ExportText::tailwindPaletteKey(palette.name)},
                                     {"colors", colors},
                                     {"files", files}};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: write_exports SAMPLES-FOLDER OUTPUT-FOLDER\n");
    return 2;
  }
  const fs::path samples = argv[1], out = argv[2];
  try {
    fs::create_directories(out);
    platform::JSONValue::Array palettes;
    palettes.push_back(describe(awkwardPalette(), "awkward-names", out));
    for (const fs::path& file : sampleFiles(samples)) {
      std::string stem = fs::relative(file, samples).string();
      std::replace(stem.begin(), stem.end(), '/', '_');
      try {
        const ImportResult result =
            PaletteFileService::import(platform::URL::fileURL(file.string()), ImportOptions{.convertLab = true});
        palettes.push_back(describe(result.palette, stem, out));
      } catch (const std::exception& error) {
        // Formats without a reader yet, and the files that are not palettes.
        std::printf("write_exports: %s not imported: %s\n", stem.c_str(), error.what());
      }
    }
    platform::JSONEncoder encoder;
    encoder.prettyPrinted = true;
    platform::writeFile(encoder.encode(palettes), platform::URL::fileURL((out / "manifest.json").string()));
    std::printf("write_exports: %zu palettes\n", palettes.size());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "write_exports: %s\n", error.what());
    return 1;
  }
  return 0;
}
