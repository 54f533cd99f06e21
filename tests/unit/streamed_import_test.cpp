// Readers that hand their colours to a stream instead of keeping them.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "vantel/core/documents/palette_import.hpp"
#include "vantel/core/importers/color_stream.hpp"
#include "tests/support/test_support.hpp"

using namespace vantel;

namespace {

// What a reader hands to a stream.
struct RecordedStream final : ColorStream {
  int begun = 0;
  std::optional<ImportResult> header;
  ImportResult colors;
  void begin(const ImportResult& result) override {
    ++begun;
    header = result;
  }
  void color(const PaletteColor& color) override {
    EXPECT_EQ(begun, 1);
    colors.palette.colors.push_back(color);
  }
};

// A reader that streams hands over, once, the result and the colours it
// would keep, names and colour spaces too; one that fails hands over nothing.
TEST(StreamedImport, TheColoursAreTheKeptOnes) {
  // A RIFF palette of two entries, flags after each colour.
  const std::string riff("RIFF\x18\0\0\0PAL data\x0C\0\0\0\0\x03\x02\0\x10\x20\x30\0\xF0\xE0\xD0\0", 32);
  const struct {
    const char* extension;
    std::string text;
    std::size_t maximumColors;
  } files[] = {
      {"gpl", "GIMP Palette\nName: Dusk\nChannels: RGBA\n#\n 10  20  30  128 Deep\n255 0 0 Untitled\n1 2 3\n",
       SIZE_MAX},
      {"gpl", "GIMP Palette\n1 1 1 a\n2 2 2 b\n3 3 3 c\n", 2},
      {"hex", "#010203\n\n  a0b0c0 \r\nFFFFFF", SIZE_MAX},
      {"hex", "010203\n040506\n070809\n", 2},
      {"txt", "; paint.net Palette File\n; Palette Name: Dusk\n80102030\nFF405060\n", SIZE_MAX},
      {"pal", "JASC-PAL\n0100\n3\n1 2 3\n\n250 251 252\n0 0 0\n", SIZE_MAX},
      {"pal", "JASC-PAL\n0100\n3\n1 2 3\n250 251 252\n0 0 0\n", 1},
      {"pal", riff, SIZE_MAX},
      {"pal", riff, 1},
      {"css", ":root { --a: #102030; --b: not-a-colour; --a: #FFFFFF; --caf\xC3\xA9: rgb(1 2 3 / 50%); }", SIZE_MAX},
      {"scss", "$one: #abc;\n$two: #abcdef80;\n$three: #123;\n", 2},
  };
  for (const auto& file : files) {
    const ImportOptions held{.maximumColors = file.maximumColors};
    const ImportResult expected = PaletteFileService::importData(test::bytes(file.text), file.extension, "x", held);
    RecordedStream stream;
    const ImportOptions streamed{.maximumColors = file.maximumColors, .stream = &stream};
    const ImportResult result = PaletteFileService::importData(test::bytes(file.text), file.extension, "x", streamed);
    ASSERT_EQ(stream.begun, 1) << file.text;
    EXPECT_TRUE(result.palette.colors.empty());
    for (const ImportResult* handed : {&result, static_cast<const ImportResult*>(&*stream.header)}) {
      EXPECT_EQ(handed->palette.name, expected.palette.name);
      EXPECT_EQ(handed->sourceFormat, expected.sourceFormat);
      EXPECT_EQ(handed->importedCount, expected.importedCount);
    }
    ASSERT_EQ(stream.colors.palette.colors.size(), expected.palette.colors.size());
    for (std::size_t i = 0; i < expected.palette.colors.size(); ++i) {
      const PaletteColor& handed = stream.colors.palette.colors[i];
      EXPECT_EQ(handed.name, expected.palette.colors[i].name);
      EXPECT_EQ(handed.hex, expected.palette.colors[i].hex);
      EXPECT_EQ(handed.opacity, expected.palette.colors[i].opacity);
      EXPECT_EQ(handed.colorSpace, expected.palette.colors[i].colorSpace);
    }
  }
  const struct {
    const char* extension;
    std::string text;
  } refused[] = {
      {"gpl", "GIMP Pal\n1 2 3\n"},
      {"hex", "010203\nbad\n"},
      {"hex", "\n \n"},
      {"txt", "; no colours\n"},
      {"pal", "JASC-PAL\n0100\n3\n1 2 3\n"},
      {"pal", riff.substr(0, 28)},
      {"css", ":root { --a: none; }"},
  };
  for (const auto& file : refused) {
    RecordedStream stream;
    const ImportOptions options{.maximumColors = 1, .stream = &stream};
    EXPECT_ANY_THROW(PaletteFileService::importData(test::bytes(file.text), file.extension, "x", options));
    EXPECT_EQ(stream.begun, 0) << file.text;
  }
}

}  // namespace
