#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "vantel/core/documents/export_format.hpp"
#include "vantel/core/documents/palette_file_service.hpp"
#include "vantel/core/documents/palette_import.hpp"
#include "vantel/core/importers/ase_importer.hpp"
#include "vantel/core/importers/scribus_importer.hpp"
#include "vantel/platform/foundation/cocoa_error.hpp"
#include "vantel/platform/foundation/decoding_error.hpp"
#include "vantel/platform/foundation/file_io.hpp"
#include "tests/support/expect_throw_with.hpp"
#include "tests/support/test_support.hpp"
#include "tests/unit/zip_writer.hpp"

using namespace vantel;
using platform::CocoaError;

namespace {

const std::filesystem::path fixtures(VANTEL_FIXTURES_DIR);

ImportResult importPath(const std::string& path) { return PaletteFileService::import(platform::URL::fileURL(path)); }

TEST(PaletteImport, ChoosesTheReaderByTheLowerCasedLastExtension) {
  test::TemporaryFolder folder;
  std::filesystem::copy_file(fixtures / "ase" / "sampler_rgb-gray_group.ase", folder.file("Sunset.ASE"));
  std::filesystem::copy_file(fixtures / "clr" / "ts_apple-ios_calibrated-rgb.clr", folder.file("iOS.Clr"));
  const Palette four("Four", {PaletteColor("A", "#111111"), PaletteColor("B", "#222222", 0.5),
                              PaletteColor(std::nullopt, "#333333"), PaletteColor("D", "#444444")});
  PaletteFileService::save(four, platform::URL::fileURL(folder.file("Sunset.Color-Palette")));

  const ImportResult ase = importPath(folder.file("Sunset.ASE"));
  EXPECT_EQ(ase.sourceFormat, "ASE");
  EXPECT_EQ(ase.palette.name, "Sunset");
  EXPECT_EQ(ase.importedCount, 5);
  const ImportResult clr = importPath(folder.file("iOS.Clr"));
  EXPECT_EQ(clr.sourceFormat, "CLR");
  EXPECT_EQ(clr.importedCount, 8);

  const ImportResult document = importPath(folder.file("Sunset.Color-Palette"));
  EXPECT_EQ(document.sourceFormat, "color-palette");
  EXPECT_EQ(document.importedCount, 4);
  const Palette loaded = PaletteFileService::load(platform::URL::fileURL(folder.file("Sunset.Color-Palette")));
  EXPECT_EQ(document.palette.name, loaded.name);
  EXPECT_EQ(document.palette.createdDate, loaded.createdDate);
  ASSERT_EQ(document.palette.colors.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(document.palette.colors[i].name, loaded.colors[i].name);
    EXPECT_EQ(document.palette.colors[i].hex, loaded.colors[i].hex);
    EXPECT_EQ(document.palette.colors[i].opacity, loaded.colors[i].opacity);
  }
}

TEST(PaletteImport, PhotoshopSwatchesAndTheLabOption) {
  test::TemporaryFolder folder;
  std::filesystem::copy_file(fixtures / "aco" / "tomorrow-night-eighties_v1v2.aco", folder.file("Night.ACO"));
  std::filesystem::copy_file(fixtures / "ase" / "solarized_lab_4groups.ase", folder.file("Solarized.ase"));
  EXPECT_TRUE(PaletteFileService::canImport("Aco"));
  const ImportResult aco = importPath(folder.file("Night.ACO"));
  EXPECT_EQ(aco.sourceFormat, "ACO");
  EXPECT_EQ(aco.palette.name, "Night");
  EXPECT_EQ(aco.importedCount, 12);
  const auto night = platform::readFile(platform::URL::fileURL(folder.file("Night.ACO")));
  EXPECT_EQ(PaletteFileService::importData(night, "aco", "Night", ImportOptions{}).importedCount, 12);

  // The plain import keeps the swatch-exchange reader's rule; the option shows the LAB entries.
  const auto solarized = platform::URL::fileURL(folder.file("Solarized.ase"));
  EXPECT_EQ(importPath(folder.file("Solarized.ase")).importedCount, 0);
  EXPECT_EQ(PaletteFileService::import(solarized, ImportOptions{}).importedCount, 0);
  const ImportResult lab = PaletteFileService::import(solarized, ImportOptions{.convertLab = true});
  EXPECT_EQ(lab.palette.name, "Solarized");
  EXPECT_EQ(lab.importedCount, 26);
  EXPECT_EQ(PaletteFileService::importData(platform::readFile(solarized), "ASE", "S", ImportOptions{.convertLab = true})
                .importedCount,
            26);
}

// An import for a picture keeps the first colours and counts the rest, so
// a small file of millions of colours costs no more than the picture.
TEST(PaletteImport, KeepsAtMostTheColoursAskedForAndCountsAll) {
  std::string gpl = "GIMP Palette\nName: Many\n";
  for (int i = 0; i < 40; ++i) gpl += std::to_string(i) + " 0 0 c" + std::to_string(i) + "\n";
  const platform::Data clr =
      platform::readFile(platform::URL::fileURL((fixtures / "clr" / "ts_apple-ios_calibrated-rgb.clr").string()));
  const platform::Data ase =
      platform::readFile(platform::URL::fileURL((fixtures / "ase" / "sampler_rgb-gray_group.ase").string()));
  std::string document = R"({"name": "Many", "version": 1, "colors": [)";
  for (int i = 0; i < 40; ++i)
    document += std::string(i ? ", " : "") + R"({"colorSpace": "srgb", "opacity": 1, "name": "c)" + std::to_string(i) +
                R"(", "hex": "#)" + std::string(6, "0123456789ABCDEF"[i % 16]) + "\"}";
  document += "]}";
  // Unusable colours among them are not counted; the Krita set lists its
  // swatches against their grid order.
  std::string soc = R"(<ooo:color-table xmlns:ooo="http://openoffice.org/2004/office" )"
                    R"(xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0">)";
  std::string procreate = R"({"name": "Many", "swatches": [)";
  std::string colorSet = R"(<ColorSet name="Many">)";
  for (int i = 0; i < 40; ++i) {
    const std::string n = std::to_string(i), digit(1, "0123456789abcdef"[i % 16]);
    soc += R"(<draw:color draw:name="c)" + n + R"(" draw:color="#0000)" + digit + digit + "\"/>";
    if (i % 10 == 0) soc += R"(<draw:color draw:name="unusable" draw:color="red"/>)";
    procreate += R"({"hue": 0.)" + n + R"(, "saturation": 1, "brightness": 1}, null, )";
    colorSet += R"(<ColorSetEntry name="c)" + n + R"("><Gray g="0.)" + n + R"("/><Position row=")" +
                std::to_string(39 - i) + R"(" column="0"/></ColorSetEntry>)";
  }
  std::string jasc = "JASC-PAL\n0100\n40\n", hex, paintNET = ";paint.net Palette File\n";
  for (int i = 0; i < 40; ++i) {
    const std::string n = std::to_string(i), digits = {"0123456789abcdef"[i / 16], "0123456789abcdef"[i % 16]};
    jasc += n + " 0 " + n + "\n";
    hex += digits + "00" + digits + "\n";
    paintNET += "FF" + digits + "00" + digits + "\n";
  }
  const platform::Data acb =
      platform::readFile(platform::URL::fileURL((fixtures / "acb" / "synthetic_rgb-book.acb").string()));
  soc += "</ooo:color-table>";
  procreate += R"({"hue": 1}]})";
  colorSet += "</ColorSet>";
  const struct {
    const char* extension;
    platform::Data bytes;
    std::int64_t total;
  } cases[] = {{"gpl", test::bytes(gpl), 40},
               {"ase", ase, 5},
               {"clr", clr, 8},
               {"color-palette", test::bytes(document), 40},
               {"soc", test::bytes(soc), 40},
               {"swatches", test::zipArchive({{"Swatches.json", test::bytes(procreate)}}), 40},
               {"kpl", test::zipArchive({{"colorset.xml", test::bytes(colorSet)}}), 40},
               {"pal", test::bytes(jasc), 40},
               {"hex", test::bytes(hex), 40},
               {"txt", test::bytes(paintNET), 40},
               {"acb", acb, 16}};
  for (const auto& c : cases) {
    const ImportResult all = PaletteFileService::importData(c.bytes, c.extension, "x", ImportOptions{});
    const ImportResult some =
        PaletteFileService::importData(c.bytes, c.extension, "x", ImportOptions{.maximumColors = 3});
    EXPECT_EQ(all.importedCount, c.total) << c.extension;
    EXPECT_EQ(some.importedCount, c.total) << c.extension;
    ASSERT_EQ(some.palette.colors.size(), 3u) << c.extension;
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(some.palette.colors[i].hex, all.palette.colors[i].hex) << c.extension;
      EXPECT_EQ(some.palette.colors[i].name, all.palette.colors[i].name) << c.extension;
    }
  }
}

// Scribus files go by ".xml" and style sheets by their dialect's extension;
// each reader refuses what is not its format with its own error.
TEST(PaletteImport, ScribusSwatchBookerAndStyleSheetsByExtension) {
  test::TemporaryFolder folder;
  test::writeText(folder.file("Swatches.XML"), "<SCRIBUSCOLORS><COLOR NAME=\"a\" RGB=\"#102030\"/></SCRIBUSCOLORS>");
  test::writeText(folder.file("plain.xml"), "<?xml version=\"1.0\"?><project/>");
  test::writeText(folder.file("Sheet.Css"), "$a: #000000; --b: #112233;");
  test::writeText(folder.file("Sheet.SCSS"), "$a: #000000; --b: #112233;");
  const std::string book =
      "<SwatchBook><materials><color><values model=\"sRGB\">1 0 0</values></color></materials>"
      "</SwatchBook>";
  {
    std::ofstream out(folder.file("Book.sbz"), std::ios::binary);
    const platform::Data zip = test::zipArchive({{"swatchbook.xml", test::bytes(book)}});
    out.write(reinterpret_cast<const char*>(zip.data()), static_cast<std::streamsize>(zip.size()));
  }
  const struct {
    const char* file;
    const char* format;
    std::size_t count;
  } cases[] = {
      {"Swatches.XML", "Scribus", 1},
      {"Book.sbz", "SwatchBooker", 1},
      {"Sheet.Css", "CSS", 1},  // "$a" is no variable in CSS
      {"Sheet.SCSS", "CSS", 2},
  };
  for (const auto& c : cases) {
    for (const bool bounded : {false, true}) {
      const ImportResult result = bounded ? PaletteFileService::import(platform::URL::fileURL(folder.file(c.file)),
                                                                       ImportOptions{.convertLab = true})
                                          : importPath(folder.file(c.file));
      EXPECT_EQ(result.sourceFormat, c.format) << c.file;
      EXPECT_EQ(result.palette.colors.size(), c.count) << c.file;
    }
  }
  EXPECT_THROW(importPath(folder.file("plain.xml")), ScribusImporter::ScribusError);
}

TEST(PaletteImport, OtherExtensionsAreRefusedBeforeAnythingIsRead) {
  test::TemporaryFolder folder;
  for (const char* name : {"palette.ase.bak", "noextension", "palette.json", "palette.doc", "palette. ase"}) {
    // The file does not even exist: the refusal comes before any reading.
    EXPECT_THROW_WITH(importPath(folder.file(name)), CocoaError, [&](const CocoaError& error) {
      EXPECT_EQ(error.code, CocoaError::fileReadUnsupportedScheme) << name;
      EXPECT_TRUE(error.path.empty());
    });
  }
}

TEST(PaletteImport, ReaderErrorsPassUnchanged) {
  test::TemporaryFolder folder;
  test::writeText(folder.file("bad.ase"), "ASEF");
  EXPECT_THROW(importPath(folder.file("bad.ase")), ASEImporter::ASEError);
  test::writeText(folder.file("bad.color-palette"), "{}");
  EXPECT_THROW(importPath(folder.file("bad.color-palette")), platform::DecodingError);
  EXPECT_THROW_WITH(importPath(folder.file("missing.color-palette")), CocoaError,
                    [](const CocoaError& error) { EXPECT_EQ(error.code, CocoaError::fileReadNoSuchFile); });
}

// Every case reads back from its raw value, which is also its id; raw
// values and display names tell the cases apart; reading is exact.
TEST(ExportFormat, RawValuesReadBackExactly) {
  std::set<std::string> raws, names;
  for (const ExportFormat format : ExportFormat::allCases) {
    EXPECT_EQ(ExportFormat::fromRawValue(format.rawValue()), format);
    EXPECT_EQ(format.id(), format.rawValue());
    EXPECT_FALSE(format.fileExtension().empty());
    raws.insert(std::string(format.rawValue()));
    names.insert(std::string(format.displayName()));
  }
  EXPECT_EQ(raws.size(), ExportFormat::allCases.size());
  EXPECT_EQ(names.size(), ExportFormat::allCases.size());
  for (const char* text : {"JSON", "androidxml", "", " css", "css "})
    EXPECT_FALSE(ExportFormat::fromRawValue(text)) << text;
}

}  // namespace
