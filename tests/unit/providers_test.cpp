#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

#include "vantel/core/documents/palette_file_service.hpp"
#include "vantel/core/documents/palette_import.hpp"
#include "vantel/core/render/palette_preview_renderer.hpp"
#include "vantel/core/render/picture_import.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"
#include "vantel/platform/drawing/drawing_record.hpp"
#include "vantel/quicklook/preview_provider.hpp"
#include "tests/support/test_support.hpp"
#include "vantel/thumbnail/thumbnail_provider.hpp"

using namespace vantel;
using platform::CocoaError;

namespace {

std::string paletteText(std::size_t colours) {
  std::vector<PaletteColor> colors;
  for (std::size_t i = 0; i < colours; ++i) colors.emplace_back("C" + std::to_string(i), "#336699");
  return test::text(PaletteFileService::encode(Palette("P", colors)));
}

// Each case is a file in a fresh folder (nothing written: the file is missing).
struct FileCase {
  const char* name;
  std::optional<std::string> content;
};

const FileCase failing[] = {{"missing", std::nullopt}, {"empty", ""}, {"not JSON", "not json"}};

TEST(PreviewProvider, ReadErrorsPassUnchangedAndDecodingErrorsBecomeCorruptFile) {
  for (const auto& c : failing) {
    test::TemporaryFolder folder;
    const std::string path = folder.file("p.color-palette");
    if (c.content) test::writeText(path, *c.content);
    PreviewProvider provider;
    int calls = 0;
    std::optional<CocoaError> received;
    provider.preparePreviewOfFile(platform::URL::fileURL(path), [&](std::optional<CocoaError> error) {
      ++calls;
      received = error;
    });
    EXPECT_EQ(calls, 1) << c.name;
    ASSERT_TRUE(received) << c.name;
    if (!c.content) {
      EXPECT_EQ(received->code, CocoaError::fileReadNoSuchFile);
      EXPECT_EQ(received->path, path);
    } else {
      EXPECT_EQ(received->code, CocoaError::fileReadCorruptFile) << c.name;
      EXPECT_TRUE(received->path.empty()) << c.name;
      EXPECT_EQ(received->errnoValue, 0) << c.name;
    }
    EXPECT_FALSE(provider.view()) << c.name;
    EXPECT_EQ(provider.preferredContentSize(), (platform::Size{0, 0})) << c.name;
  }
}

TEST(PreviewProvider, ShowsThePictureInAnImageView) {
  for (const std::size_t colours : {0u, 3u, 15u}) {
    test::TemporaryFolder folder;
    const std::string path = folder.file("p.color-palette");
    test::writeText(path, paletteText(colours));
    PreviewProvider provider;
    int calls = 0;
    bool viewSetBeforeHandler = false;
    platform::DrawingRecorder recorder;
    provider.preparePreviewOfFile(platform::URL::fileURL(path), [&](std::optional<CocoaError> error) {
      ++calls;
      EXPECT_FALSE(error);
      viewSetBeforeHandler = provider.view() != nullptr;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(viewSetBeforeHandler);
    ASSERT_TRUE(provider.view());
    EXPECT_EQ(provider.view()->frame(), platform::Rect(0, 0, 640, 480));
    EXPECT_EQ(provider.view()->imageScaling(), platform::ImageScaling::proportionallyUpOrDown);
    ASSERT_TRUE(provider.view()->image());
    EXPECT_EQ(provider.view()->image()->size(), (platform::Size{640, 480}));
    EXPECT_EQ(provider.preferredContentSize(), (platform::Size{640, 480}));
    std::size_t swatches = 0;
    for (const auto& operation : recorder.operations())
      swatches += std::holds_alternative<platform::FillOperation>(operation);
    EXPECT_EQ(swatches, 1 + std::min<std::size_t>(colours, 12)) << colours;  // the background, then the swatches
  }
}

TEST(PreviewProvider, TheViewDrawsAgainForAWindowsScaleAndAppearance) {
  test::TemporaryFolder folder;
  const std::string path = folder.file("p.color-palette");
  test::writeText(path, paletteText(3));  // #336699 swatches, the first from x = 14 points
  PreviewProvider provider;
  provider.preparePreviewOfFile(platform::URL::fileURL(path),
                                [](std::optional<CocoaError> error) { EXPECT_FALSE(error); });
  ASSERT_TRUE(provider.view() && provider.view()->image());
  const platform::ImageView& view = *provider.view();
  const platform::Data stored = view.image()->pngData();

  // A light window at scale 1 shows what --output writes, byte for byte.
  EXPECT_EQ(view.imageForWindow(1, platform::Appearance::aqua)->pngData(), stored);

  const struct {
    double scale;
    platform::Appearance appearance;
    int width, height;
    std::uint32_t background;
  } cases[] = {{2, platform::Appearance::aqua, 1280, 960, 0xECECECFF},
               {2, platform::Appearance::darkAqua, 1280, 960, 0x323232FF},
               {1.5, platform::Appearance::darkAqua, 960, 720, 0x323232FF}};
  for (const auto& c : cases) {
    const auto image = view.imageForWindow(c.scale, c.appearance);
    ASSERT_TRUE(image) << c.scale;
    EXPECT_EQ(image->size(), (platform::Size{640, 480})) << c.scale;
    EXPECT_EQ(image->pixelWidth(), c.width) << c.scale;
    EXPECT_EQ(image->pixelHeight(), c.height) << c.scale;
    EXPECT_EQ(image->pixelRGBA(1, 1), c.background) << c.scale;
    // Drawn at the scale, not stretched: the swatch edge falls between two pixels.
    const int edge = static_cast<int>(14 * c.scale);
    const int middle = c.height / 2;
    EXPECT_EQ(image->pixelRGBA(edge - 1, middle), c.background) << c.scale;
    EXPECT_EQ(image->pixelRGBA(edge, middle), 0x336699FFu) << c.scale;
  }
  // At a window's own size: drawn at that size, not the frame's scaled.
  const auto wide = view.imageForWindow(1, platform::Appearance::aqua, platform::Size{1300, 975});
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->pixelWidth(), 1300);
  EXPECT_EQ(wide->pixelHeight(), 975);
  EXPECT_EQ(wide->pixelRGBA(13, 975 / 2), 0xECECECFFu);  // the margin keeps its 14 points
  EXPECT_EQ(wide->pixelRGBA(14, 975 / 2), 0x336699FFu);
  // Drawing for a window leaves the provider's picture and the thread's state alone.
  EXPECT_EQ(view.image()->pngData(), stored);
  EXPECT_EQ(platform::currentDrawingAppearance(), platform::Appearance::aqua);
  EXPECT_EQ(platform::currentBackingScaleFactor(), 1);
}

TEST(PreviewProvider, AWindowGetsEveryColourAsACell) {
  test::TemporaryFolder folder;
  // 20 colours: more than the twelve the picture keeps.
  std::string gpl = "GIMP Palette\nName: Twenty\n#\n";
  for (int i = 0; i < 20; ++i) gpl += std::to_string(i * 10) + " 128 255\tTone " + std::to_string(i + 1) + "\n";
  const std::string foreign = folder.file("twenty.gpl");
  test::writeText(foreign, gpl);
  const std::string document = folder.file("half.color-palette");
  test::writeText(document,
                  test::text(PaletteFileService::encode(
                      Palette("Half", {PaletteColor("Veil", "#FF5733", 0.5), PaletteColor(std::nullopt, "#00FF00")}))));
  const struct {
    std::string path;
    std::string title, detail;
    std::size_t count;
    std::size_t index;
    std::string name, value;
    std::uint32_t rgba;  // the cell's colour as 8-bit sRGB with alpha
  } cases[] = {
      {foreign, "Twenty", "20 colors", 20, 19, "Tone 20", "#BE80FF", 0xBE80FFFF},
      {document, "Half", "2 colors", 2, 0, "Veil", "#FF573380", 0xFF573380},  // the alpha copied with the hex
      {document, "Half", "2 colors", 2, 1, "", "#00FF00", 0x00FF00FF},
  };
  for (const auto& c : cases) {
    PreviewProvider provider;
    provider.preparePreviewOfFile(platform::URL::fileURL(c.path),
                                  [](std::optional<CocoaError> error) { EXPECT_FALSE(error); });
    ASSERT_TRUE(provider.colorGridMaker()) << c.path;
    const auto grid = provider.colorGridMaker()();
    ASSERT_TRUE(grid) << c.path;
    EXPECT_EQ(grid->title, c.title);
    EXPECT_EQ(grid->detail, c.detail);
    ASSERT_EQ(grid->count, c.count);
    const platform::ColorGridCell cell = grid->cell(c.index);
    EXPECT_EQ(cell.name, c.name);
    EXPECT_EQ(cell.value, c.value);
    double r = 0, g = 0, b = 0, a = 0;
    cell.color.getRed(r, g, b, a);
    const auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(v * 255)); };
    EXPECT_EQ(byte(r) << 24 | byte(g) << 16 | byte(b) << 8 | byte(a), c.rgba) << c.value;
  }
}

TEST(ThumbnailProvider, ReadErrorsGiveNoReply) {
  ThumbnailProvider provider;
  auto request = std::make_shared<const platform::FileThumbnailRequest>(
      platform::FileThumbnailRequest{platform::URL::fileURL("/nonexistent/p.color-palette"), {256, 256}, {0, 0}, 1});
  int calls = 0;
  provider.provideThumbnail(request,
                            [&](std::shared_ptr<platform::ThumbnailReply> reply, std::optional<CocoaError> error) {
                              ++calls;
                              EXPECT_FALSE(reply);
                              ASSERT_TRUE(error);
                              EXPECT_EQ(error->code, CocoaError::fileReadNoSuchFile);
                            });
  EXPECT_EQ(calls, 1);
}

// Runs the reply's procedure into an image of its context size.
bool runReply(const platform::ThumbnailReply& reply, platform::Image& image) {
  platform::ImageFocus focus(image);
  return reply.drawingBlock()(platform::GraphicsContext::current());
}

TEST(ThumbnailProvider, RepliesForEveryReadableFile) {
  const struct {
    const char* name;
    std::string content;
    bool draws;
  } cases[] = {{"empty", "", false},
               {"not JSON", "{", false},
               {"no colours", paletteText(0), true},
               {"many colours", paletteText(13), true}};
  for (const auto& c : cases) {
    test::TemporaryFolder folder;
    const std::string path = folder.file("p.color-palette");
    test::writeText(path, c.content);
    ThumbnailProvider provider;
    auto request = std::make_shared<const platform::FileThumbnailRequest>(
        platform::FileThumbnailRequest{platform::URL::fileURL(path), {256, 128}, {16, 16}, 2});
    std::shared_ptr<platform::ThumbnailReply> reply;
    int calls = 0;
    provider.provideThumbnail(request, [&](std::shared_ptr<platform::ThumbnailReply> r, std::optional<CocoaError> e) {
      ++calls;
      EXPECT_FALSE(e) << c.name;
      reply = std::move(r);
    });
    EXPECT_EQ(calls, 1) << c.name;
    ASSERT_TRUE(reply) << c.name;
    EXPECT_EQ(reply->contextSize(), (platform::Size{256, 128})) << c.name;

    // The bytes were read once: the procedure works after the file is gone.
    std::remove(path.c_str());
    platform::Image image(reply->contextSize());
    platform::DrawingRecorder recorder;
    EXPECT_EQ(runReply(*reply, image), c.draws) << c.name;
    if (c.draws) {
      ASSERT_FALSE(recorder.operations().empty());
      const auto& drawn = std::get<platform::ImageOperation>(recorder.operations().back());
      EXPECT_EQ(drawn.rect, platform::Rect(0, 0, 256, 128));
      EXPECT_EQ(image.pixelRGBA(1, 1), 0xECECECFFu) << c.name;
    } else {
      EXPECT_TRUE(recorder.operations().empty()) << c.name;
      EXPECT_EQ(image.pixelRGBA(1, 1), 0u) << c.name;
    }
  }
}

// One readable file and one damaged one of each format that import reads
// beside palette documents. Formats whose reader is missing are skipped for
// as long as import refuses their extension.
struct ForeignFormat {
  const char* name;
  std::string extension;
  std::filesystem::path sample;
  std::string damaged;
  /// The thumbnail's title: the palette's own name, or the format's where the file holds none.
  std::string title;
};

const std::filesystem::path fixtures(VANTEL_FIXTURES_DIR);
const std::filesystem::path samples = std::filesystem::path(VANTEL_SHARED_DIR) / "samples";

const ForeignFormat foreignFormats[] = {
    // Its Lab entry shows once Lab colours are converted.
    {"ase", "ase", fixtures / "ase/mixed-models_rgb-cmyk-lab-gray.ase",
     std::string("ASEF\0\1\0\0\0\0\0\1\0\1\0\0\0\x64", 18) + "a block of 100 bytes, cut short",
     "Adobe swatch exchange palette"},
    {"clr_typedstream", "clr", fixtures / "clr/ts_apple-ios_calibrated-rgb.clr", "junk", "macOS colour list"},
    {"clr_keyed", "clr", fixtures / "clr/keyed_swiftgen_rgb-srgb-white-alpha.clr", "bplist00", "macOS colour list"},
    {"gpl", "gpl", samples / "gpl/gimp-data_Tango.gpl", "JASC-PAL\n0100\n2\n", "Tango Icon Theme"},
    {"aco", "aco", samples / "aco/open-color-1.6.3_v1v2.aco", std::string("\0\1\0\5", 4),  // five colours, none there
     "Photoshop colour swatches"},
    {"act", "act", samples / "act/synthetic_table_772_count40_transparent5.act", std::string(10, '\0'),
     "Adobe colour table"},
    {"soc", "soc", samples / "soc/libreoffice_standard.soc", "<?xml version=\"1.0\"?>\n<office:color-table",
     "LibreOffice colour table"},
    {"kpl", "kpl", samples / "kpl/catppuccin-v0.1.3_krita-written.kpl", "PK\3\4 not a zip", "Catppuccin"},
    {"swatches", "swatches", samples / "swatches/procreate-swatches_mypalette_procreate5-28-empty-slots.swatches",
     "PK\3\4 not a zip", "Jaka\u015B Sa\u0142atkowa Bonanza"},
    {"pal_jasc", "pal", fixtures / "pal/pico-8_jasc_crlf.pal", "JASC-PAL\r\n0100\r\n16\r\n0 0 0\r\n", "JASC palette"},
    {"pal_riff", "pal", fixtures / "pal/sweetie-16_riff.pal", std::string("RIFF\x10\0\0\0PAL data", 16),
     "RIFF palette"},
    {"acb", "acb", fixtures / "acb/synthetic_lab-book_spot.acb", std::string("8BCB\0\1", 6), "Synthetic Lab"},
    {"txt", "txt", fixtures / "txt/pico-8_paintnet.txt", ";paint.net Palette File\n;Palette Name: Empty\n", "PICO-8"},
    {"hex", "hex", fixtures / "hex/pico-8_lospec.hex", "ff0000\nnot a colour\n", "HEX palette"},
};

class ForeignFormats : public testing::TestWithParam<ForeignFormat> {
 protected:
  void SetUp() override {
    if (!PaletteFileService::canImport(GetParam().extension))
      GTEST_SKIP() << "." << GetParam().extension << ": import has no reader for it yet";
  }

  // The sample under a name of its own, and the palette import makes of it.
  std::string copySample(const std::string& baseName = "Sample") const {
    const std::string path = folder.file(baseName + "." + GetParam().extension);
    std::filesystem::copy_file(GetParam().sample, path);
    return path;
  }
  static Palette imported(const std::string& path) {
    return PaletteFileService::import(platform::URL::fileURL(path),
                                      ImportOptions{.convertLab = true, .maximumBytes = std::size_t{16} << 20})
        .palette;
  }
  std::string writeDamaged() const {
    const std::string path = folder.file("Damaged." + GetParam().extension);
    test::writeText(path, GetParam().damaged);
    return path;
  }

  test::TemporaryFolder folder;
};

std::vector<platform::DrawingOperation> rendered(const Palette& palette, platform::Size size) {
  platform::DrawingRecorder recorder;
  PalettePreviewRenderer::render(palette, size);
  return recorder.operations();
}

TEST_P(ForeignFormats, PreviewShowsTheImportedPalette) {
  VANTEL_REQUIRE_PATH(GetParam().sample);
  const std::string path = copySample();
  PreviewProvider provider;
  platform::DrawingRecorder recorder;
  int calls = 0;
  provider.preparePreviewOfFile(platform::URL::fileURL(path), [&](std::optional<CocoaError> error) {
    ++calls;
    EXPECT_FALSE(error) << error->what();
  });
  EXPECT_EQ(calls, 1);
  ASSERT_TRUE(provider.view() && provider.view()->image());
  EXPECT_EQ(provider.view()->image()->size(), (platform::Size{640, 480}));
  EXPECT_EQ(provider.preferredContentSize(), (platform::Size{640, 480}));
  const Palette palette = imported(path);
  EXPECT_FALSE(palette.colors.empty());
  EXPECT_EQ(recorder.operations(), rendered(palette, {640, 480}));
}

// The thumbnail's title is the palette's own name, or its format's where the
// file holds none: never the name the host gives the file (GNOME's sandbox
// passes a copy named gnome-desktop-file-to-thumbnail.EXT).
TEST_P(ForeignFormats, ThumbnailHoldsTheImportedPaletteUnderItsOwnTitle) {
  VANTEL_REQUIRE_PATH(GetParam().sample);
  Palette palette = imported(copySample());
  palette.name = GetParam().title;
  std::vector<platform::DrawingOperation> expected = rendered(palette, {256, 128});
  expected.push_back(platform::ImageOperation{platform::Rect(0, 0, 256, 128), {256, 128}});
  for (const std::string name : {"Sample", "gnome-desktop-file-to-thumbnail"}) {
    const std::string path = copySample(name + "-copy");
    ThumbnailProvider provider;
    auto request = std::make_shared<const platform::FileThumbnailRequest>(
        platform::FileThumbnailRequest{platform::URL::fileURL(path), {256, 128}, {16, 16}, 2});
    std::shared_ptr<platform::ThumbnailReply> reply;
    provider.provideThumbnail(request, [&](std::shared_ptr<platform::ThumbnailReply> r, std::optional<CocoaError> e) {
      EXPECT_FALSE(e) << e->what();
      reply = std::move(r);
    });
    ASSERT_TRUE(reply) << name;
    EXPECT_EQ(reply->contextSize(), (platform::Size{256, 128}));

    // Imported once: the procedure draws after the file is gone.
    std::remove(path.c_str());
    platform::Image image(reply->contextSize());
    platform::DrawingRecorder recorder;
    EXPECT_TRUE(runReply(*reply, image));
    EXPECT_EQ(recorder.operations(), expected) << name;
  }
}

// A thumbnail's format title is the type's name that file managers show
// beside the file: the comment of the MIME type whose glob is the extension,
// or, for the two forms of .pal, whose signature the file starts with.
TEST_P(ForeignFormats, TheFormatTitleIsTheMIMETypesComment) {
  VANTEL_REQUIRE_PATH(GetParam().sample);
  const std::string xml = test::readText(fixtures.parent_path().parent_path() / "data/vantel-palette.xml");
  const std::string& extension = GetParam().extension;
  const std::string head = test::readText(GetParam().sample).substr(0, 4);
  std::size_t begin = std::string::npos;
  if (extension == "pal") {
    const auto type = xml.find(head == "RIFF" ? "\"application/x-riff-palette\"" : "\"application/x-jasc-palette\"");
    if (type != std::string::npos) begin = xml.find("<comment>", type);
  } else if (const auto glob = xml.find("<glob pattern=\"*." + extension + "\""); glob != std::string::npos) {
    begin = xml.rfind("<comment>", glob);
  }
  if (begin == std::string::npos) GTEST_SKIP() << "." << extension << " has no desktop type of its own";
  begin += std::string_view("<comment>").size();
  EXPECT_EQ(PictureImport::formatTitle(extension, head), xml.substr(begin, xml.find("</comment>", begin) - begin));
  EXPECT_EQ(PictureImport::formatTitle(platform::unicode::uppercased(extension), head),
            PictureImport::formatTitle(extension, head));
}

TEST_P(ForeignFormats, ADamagedFileIsACorruptFile) {
  const std::string path = writeDamaged();
  PreviewProvider preview;
  std::optional<CocoaError> previewError;
  preview.preparePreviewOfFile(platform::URL::fileURL(path), [&](std::optional<CocoaError> e) { previewError = e; });
  ASSERT_TRUE(previewError);
  EXPECT_EQ(previewError->code, CocoaError::fileReadCorruptFile);
  EXPECT_TRUE(previewError->path.empty());  // as for a document: no details
  EXPECT_FALSE(preview.view());

  ThumbnailProvider thumbnail;
  auto request = std::make_shared<const platform::FileThumbnailRequest>(
      platform::FileThumbnailRequest{platform::URL::fileURL(path), {256, 256}, {0, 0}, 1});
  int calls = 0;
  thumbnail.provideThumbnail(request,
                             [&](std::shared_ptr<platform::ThumbnailReply> reply, std::optional<CocoaError> error) {
                               ++calls;
                               EXPECT_FALSE(reply);
                               ASSERT_TRUE(error);
                               EXPECT_EQ(error->code, CocoaError::fileReadCorruptFile);
                               EXPECT_EQ(error->path, path);
                             });
  EXPECT_EQ(calls, 1);
}

INSTANTIATE_TEST_SUITE_P(Import, ForeignFormats, testing::ValuesIn(foreignFormats),
                         [](const testing::TestParamInfo<ForeignFormat>& info) { return info.param.name; });

// Both providers, their answer to one file: the error, or none.
std::pair<std::optional<CocoaError>, std::optional<CocoaError>> answers(const std::string& path) {
  std::pair<std::optional<CocoaError>, std::optional<CocoaError>> out;
  PreviewProvider preview;
  preview.preparePreviewOfFile(platform::URL::fileURL(path), [&](std::optional<CocoaError> e) { out.first = e; });
  ThumbnailProvider thumbnail;
  auto request = std::make_shared<const platform::FileThumbnailRequest>(
      platform::FileThumbnailRequest{platform::URL::fileURL(path), {64, 64}, {0, 0}, 1});
  thumbnail.provideThumbnail(request,
                             [&](std::shared_ptr<platform::ThumbnailReply> reply, std::optional<CocoaError> e) {
                               out.second = e;
                               if (reply) {
                                 platform::Image image(reply->contextSize());
                                 if (!runReply(*reply, image)) out.second = CocoaError(CocoaError::fileReadCorruptFile);
                               }
                             });
  return out;
}

TEST(Providers, TheLowerCasedExtensionChoosesBetweenDocumentAndImport) {
  test::TemporaryFolder folder;
  const std::filesystem::path ase = fixtures / "ase/sampler_rgb-gray_group.ase";
  std::filesystem::copy_file(ase, folder.file("Upper.ASE"));
  std::filesystem::copy_file(ase, folder.file("Swatches.color-palette"));  // named as a document: decoded as one
  test::writeText(folder.file("Document.json"), paletteText(2));           // no reader for it: decoded as a document
  test::writeText(folder.file("Document.COLOR-PALETTE"), paletteText(2));
  const struct {
    const char* name;
    bool draws;
  } cases[] = {{"Upper.ASE", true},
               {"Swatches.color-palette", false},
               {"Document.json", true},
               {"Document.COLOR-PALETTE", true}};
  for (const auto& c : cases) {
    const auto [preview, thumbnail] = answers(folder.file(c.name));
    EXPECT_EQ(!preview, c.draws) << c.name;
    EXPECT_EQ(!thumbnail, c.draws) << c.name;
    if (preview) {
      EXPECT_EQ(preview->code, CocoaError::fileReadCorruptFile) << c.name;
    }
  }
}

TEST(Providers, FilesTooLargeOrMissingGiveTheReadingError) {
  test::TemporaryFolder folder;
  // Over 16 MiB: refused unread, whatever the format.
  for (const char* name : {"big.color-palette", "big.ase", "big.clr"}) {
    const std::string path = folder.file(name);
    test::writeText(path, "");
    std::filesystem::resize_file(path, (std::size_t{16} << 20) + 1);  // sparse: nothing is written
    const auto [preview, thumbnail] = answers(path);
    ASSERT_TRUE(preview && thumbnail) << name;
    EXPECT_EQ(preview->code, CocoaError::fileReadTooLarge) << name;
    EXPECT_EQ(thumbnail->code, CocoaError::fileReadTooLarge) << name;
    EXPECT_EQ(thumbnail->path, path) << name;
  }
  // A missing foreign file: the reading error, unchanged.
  const auto [preview, thumbnail] = answers(folder.file("missing.clr"));
  ASSERT_TRUE(preview && thumbnail);
  EXPECT_EQ(preview->code, CocoaError::fileReadNoSuchFile);
  EXPECT_EQ(thumbnail->code, CocoaError::fileReadNoSuchFile);
}

}  // namespace
