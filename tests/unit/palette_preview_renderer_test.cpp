#include <clocale>
#include <filesystem>
#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "vantel/core/color/color_components.hpp"
#include "vantel/core/documents/palette_file_service.hpp"
#include "vantel/core/render/palette_preview_renderer.hpp"
#include "vantel/platform/color/appearance.hpp"
#include "vantel/platform/drawing/drawing.hpp"
#include "vantel/platform/drawing/drawing_record.hpp"
#include "vantel/platform/text_layout/font_setup.hpp"
#include "tests/support/locale_fixture.hpp"
#include "tests/support/png_pixels.hpp"
#include "tests/support/test_support.hpp"

using namespace vantel;
using platform::Color;
using platform::DrawingOperation;
using platform::FillOperation;
using platform::Rect;
using platform::TextOperation;

namespace {

std::vector<PaletteColor> namedColors(std::size_t count) {
  static const char* hexes[] = {"#FF0000", "#00FF00", "#0000FF", "#FFFF00", "#00FFFF", "#FF00FF", "#800000",
                                "#008000", "#000080", "#808000", "#008080", "#800080", "#C0C0C0", "#404040"};
  std::vector<PaletteColor> colors;
  for (std::size_t i = 0; i < count; ++i) colors.emplace_back("Colour " + std::to_string(i + 1), hexes[i % 14]);
  return colors;
}

std::vector<DrawingOperation> record(const Palette& palette, double width, double height) {
  platform::DrawingRecorder recorder;
  PalettePreviewRenderer::render(palette, {width, height});
  return recorder.operations();
}

std::string describe(const Rect& r) {
  std::ostringstream out;
  out.precision(10);
  out << "(" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << ", " << r.size.height << ")";
  return out.str();
}

// The swatch fills and label rectangles of a recording, after the three header operations.
struct Layout {
  std::vector<Rect> swatches;
  std::vector<Rect> labels;
};

Layout layoutOf(const std::vector<DrawingOperation>& operations) {
  Layout layout;
  for (std::size_t i = 3; i < operations.size(); ++i) {
    if (const auto* fill = std::get_if<FillOperation>(&operations[i])) layout.swatches.push_back(fill->rect);
    if (const auto* text = std::get_if<TextOperation>(&operations[i]))
      layout.labels.push_back(std::get<Rect>(text->place));
  }
  return layout;
}

void expectRect(const Rect& actual, const Rect& expected, const std::string& what) {
  const bool near = std::fabs(actual.origin.x - expected.origin.x) < 1e-9 &&
                    std::fabs(actual.origin.y - expected.origin.y) < 1e-9 &&
                    std::fabs(actual.size.width - expected.size.width) < 1e-9 &&
                    std::fabs(actual.size.height - expected.size.height) < 1e-9;
  EXPECT_TRUE(near) << what << ": " << describe(actual) << " instead of " << describe(expected);
}

TEST(PalettePreviewRenderer, DrawsHeaderFirstWithItsAttributes) {
  for (const auto& [width, height] : {std::pair{640.0, 480.0}, {256.0, 256.0}, {128.0, 128.0}, {64.0, 64.0}}) {
    const auto operations = record(Palette("Warm Sunset", namedColors(3)), width, height);
    ASSERT_GE(operations.size(), 3u);
    const auto& background = std::get<FillOperation>(operations[0]);
    EXPECT_EQ(background.rect, Rect(0, 0, width, height));
    EXPECT_EQ(background.color, Color::windowBackgroundColor());
    EXPECT_EQ(background.operation, platform::CompositingOperation::sourceOver);

    const auto& title = std::get<TextOperation>(operations[1]);
    EXPECT_EQ(title.text, "Warm Sunset");
    EXPECT_EQ(std::get<platform::Point>(title.place), (platform::Point{12, height - 36}));
    EXPECT_EQ(title.font, platform::Font::boldSystemFont(14));
    EXPECT_EQ(title.color, Color::labelColor());

    const auto& subtitle = std::get<TextOperation>(operations[2]);
    EXPECT_EQ(subtitle.text, "3 colors");
    EXPECT_EQ(std::get<platform::Point>(subtitle.place), (platform::Point{12, height - 52}));
    EXPECT_EQ(subtitle.font, platform::Font::systemFont(11));
    EXPECT_EQ(subtitle.color, Color::secondaryLabelColor());
  }
}

TEST(PalettePreviewRenderer, TwelveColoursAt640By480) {
  const auto operations = record(Palette("P", namedColors(12)), 640, 480);
  const Layout layout = layoutOf(operations);
  ASSERT_EQ(layout.swatches.size(), 12u);
  ASSERT_EQ(layout.labels.size(), 12u);
  const double xs[] = {14, 168, 322, 476};
  const double ys[] = {286, 150, 14};
  for (std::size_t i = 0; i < 12; ++i) {
    const Rect swatch(xs[i % 4], ys[i / 4], 150, 132);
    expectRect(layout.swatches[i], swatch, "swatch " + std::to_string(i));
    expectRect(layout.labels[i], Rect(swatch.origin.x + 4, swatch.origin.y + 4, 142, 124),
               "label " + std::to_string(i));
  }
  // Each swatch comes with its own colour, the label after it in white, 9 points.
  const auto& first = std::get<FillOperation>(operations[3]);
  EXPECT_EQ(first.color, Color::colorWithRed(1, 0, 0, 1));
  const auto& label = std::get<TextOperation>(operations[4]);
  EXPECT_EQ(label.text, "Colour 1");
  EXPECT_EQ(label.font, platform::Font::systemFont(9));
  EXPECT_EQ(label.color, Color::whiteColor());
}

TEST(PalettePreviewRenderer, WorkedLayouts) {
  const double third = 1.0 / 3;
  const struct {
    double width, height;
    std::size_t count;
    std::vector<Rect> swatches;  // empty: not checked one by one
    Rect firstSwatch;
    bool labels;
  } cases[] = {
      {640, 480, 1, {Rect(14, 14, 612, 404)}, {}, true},
      {640,
       480,
       5,
       {Rect(14, 218, 150, 200), Rect(168, 218, 150, 200), Rect(322, 218, 150, 200), Rect(476, 218, 150, 200),
        Rect(14, 14, 150, 200)},
       {},
       true},
      {256, 256, 12, {}, Rect(14, 196 - 184 * third + 2, 54, 57 + third), true},
      {128, 128, 4, {}, Rect(14, 14, 22, 52), true},
      {128, 128, 5, {}, Rect(14, 42, 22, 24), false},  // cells exactly 28 high
      {128, 128, 12, {}, Rect(14, 68 - 56 * third + 2, 22, 14 + 2 * third), false},
      {64, 64, 1, {Rect(14, 6, 36, 4)}, {}, false},    // area (12, 12, 40, -8)
      {32, 32, 1, {Rect(14, -26, 4, 36)}, {}, false},  // label rectangle would be 4 - 8 wide
  };
  for (const auto& c : cases) {
    const std::string name =
        std::to_string(int(c.width)) + "x" + std::to_string(int(c.height)) + " with " + std::to_string(c.count);
    const Layout layout = layoutOf(record(Palette("P", namedColors(c.count)), c.width, c.height));
    ASSERT_EQ(layout.swatches.size(), c.count) << name;
    for (std::size_t i = 0; i < c.swatches.size(); ++i) expectRect(layout.swatches[i], c.swatches[i], name);
    if (c.swatches.empty()) expectRect(layout.swatches[0], c.firstSwatch, name);
    EXPECT_EQ(layout.labels.size(), c.labels ? c.count : 0u) << name;
  }
}

TEST(PalettePreviewRenderer, CountsEveryColourButDrawsTwelve) {
  const auto operations = record(Palette("P", namedColors(13)), 640, 480);
  EXPECT_EQ(std::get<TextOperation>(operations[2]).text, "13 colors");
  EXPECT_EQ(layoutOf(operations).swatches.size(), 12u);

  const auto one = record(Palette("P", namedColors(1)), 640, 480);
  EXPECT_EQ(std::get<TextOperation>(one[2]).text, "1 colors");
}

TEST(PalettePreviewRenderer, AnImportShowsTheFilesCountOverTheColoursKept) {
  platform::DrawingRecorder recorder;
  const ImportResult imported{Palette("P", namedColors(12)), "GPL", 2'000'000};
  PalettePreviewRenderer::render(imported, {640, 480});
  const auto operations = recorder.operations();
  EXPECT_EQ(std::get<TextOperation>(operations[2]).text, "2000000 colors");
  EXPECT_EQ(layoutOf(operations).swatches.size(), 12u);
}

TEST(PalettePreviewRenderer, EmptyPaletteDrawsOnlyTheHeader) {
  const auto operations = record(Palette("", {}), 640, 480);
  ASSERT_EQ(operations.size(), 3u);
  EXPECT_EQ(std::get<TextOperation>(operations[1]).text, "");
  EXPECT_EQ(std::get<TextOperation>(operations[2]).text, "0 colors");
}

TEST(PalettePreviewRenderer, LabelsOnlyNamedColours) {
  std::vector<PaletteColor> colors{PaletteColor(std::nullopt, "#FF0000"), PaletteColor("", "#00FF00"),
                                   PaletteColor("Blue", "#0000FF")};
  const Layout layout = layoutOf(record(Palette("P", colors), 640, 480));
  EXPECT_EQ(layout.swatches.size(), 3u);
  ASSERT_EQ(layout.labels.size(), 1u);
}

TEST(PalettePreviewRenderer, AColourWithoutComponentsKeepsTheCurrentFill) {
  std::vector<PaletteColor> colors{PaletteColor(std::nullopt, "#123456"), PaletteColor(std::nullopt, "#000000")};
  colors[1].hex = "#\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16";  // normalises, but does not parse
  std::vector<PaletteColor> alone{colors[1]};
  const auto operations = record(Palette("P", colors), 640, 480);
  EXPECT_EQ(std::get<FillOperation>(operations[4]).color, std::get<FillOperation>(operations[3]).color);
  const auto first = record(Palette("P", alone), 640, 480);
  EXPECT_EQ(std::get<FillOperation>(first[3]).color, Color::windowBackgroundColor());
}

TEST(PalettePreviewRenderer, PixelsShowTheColoursOverTheBackground) {
  std::vector<PaletteColor> colors{PaletteColor("Coral", "#FF5733", 1), PaletteColor(std::nullopt, "#FFC300", 0.85),
                                   PaletteColor("Deep Red", "#900C3F", 0.5), PaletteColor("Clear", "#0000FF", 0),
                                   PaletteColor("Teal", "#008080", 1)};
  const platform::Image image = PalettePreviewRenderer::render(Palette("Warm Sunset", colors), {640, 480});
  const test::PNGPixels png(image.pngData());
  ASSERT_EQ(png.width(), 640);
  ASSERT_EQ(png.height(), 480);

  // The swatch centres (5 colours: four 150 x 200 on top, one below).
  const double centres[][2] = {{89, 318}, {243, 318}, {397, 318}, {551, 318}, {89, 114}};
  for (std::size_t i = 0; i < colors.size(); ++i) {
    const auto rgba = *ColorEngine::rgba(colors[i]);
    const double channels[] = {rgba.r, rgba.g, rgba.b};
    const auto pixel = png.at(centres[i][0], centres[i][1]);
    for (int c = 0; c < 3; ++c) {
      const double expected = (channels[c] * rgba.a + (0xEC / 255.0) * (1 - rgba.a)) * 255;
      EXPECT_NEAR(pixel[c], expected, 1.0) << "swatch " << i << " channel " << c;
    }
  }
  // The three empty cells of the bottom row show the background.
  for (const double x : {243.0, 397.0, 551.0}) EXPECT_EQ(png.at(x, 114), (std::array<int, 3>{0xEC, 0xEC, 0xEC}));
  // The title is dark text in its line box above (12, 444).
  int darkest = 255;
  for (int x = 12; x < 120; ++x)
    for (int y = 444; y < 462; ++y) darkest = std::min(darkest, png.at(x, y)[0]);
  EXPECT_LT(darkest, 90);
}

TEST(PalettePreviewRenderer, TheDarkAppearanceChangesOnlyTheNamedColours) {
  const Palette palette("Warm Sunset", {PaletteColor("Coral", "#FF5733")});
  const platform::Data light = PalettePreviewRenderer::render(palette, {640, 480}).pngData();
  std::vector<DrawingOperation> darkOperations;
  platform::Data dark;
  {
    const platform::DrawingAppearanceScope scope(platform::Appearance::darkAqua);
    darkOperations = record(palette, 640, 480);
    dark = PalettePreviewRenderer::render(palette, {640, 480}).pngData();
  }
  EXPECT_EQ(PalettePreviewRenderer::render(palette, {640, 480}).pngData(), light);  // nothing stays dark

  // The same operations, the header in the dark colours; the swatch and its white label as in light.
  const auto lightOperations = record(palette, 640, 480);
  ASSERT_EQ(darkOperations.size(), lightOperations.size());
  EXPECT_EQ(std::get<FillOperation>(darkOperations[0]).color,
            Color::colorWithRed(0x32 / 255.0, 0x32 / 255.0, 0x32 / 255.0, 1));
  EXPECT_EQ(std::get<TextOperation>(darkOperations[1]).color, Color::colorWithRed(1, 1, 1, 0.85));
  EXPECT_EQ(std::get<TextOperation>(darkOperations[2]).color, Color::colorWithRed(1, 1, 1, 0.55));
  for (std::size_t i = 3; i < darkOperations.size(); ++i) EXPECT_EQ(darkOperations[i], lightOperations[i]) << i;

  const test::PNGPixels png(dark);
  EXPECT_EQ(png.at(600, 460), (std::array<int, 3>{0x32, 0x32, 0x32}));
  EXPECT_EQ(png.at(300, 200), (std::array<int, 3>{0xFF, 0x57, 0x33}));
  int brightest = 0;
  for (int x = 12; x < 120; ++x)
    for (int y = 444; y < 462; ++y) brightest = std::max(brightest, png.at(x, y)[0]);
  EXPECT_GT(brightest, 190);  // light text on the dark background
}

using PalettePreviewRendererUnderADecimalCommaLocale = test::DecimalCommaLocale;

TEST_F(PalettePreviewRendererUnderADecimalCommaLocale, DrawsTheSamePicture) {
  const Palette palette("Brand 1,5", namedColors(5));
  const platform::Data localised = PalettePreviewRenderer::render(palette, {256, 256}).pngData();
  const platform::Data plain = underClassicLocale([&] {
    return PalettePreviewRenderer::render(palette, {256, 256}).pngData();
  });
  EXPECT_EQ(plain, localised);
}

TEST(PalettePreviewRenderer, LeavesTheCallersDrawingStateAlone) {
  platform::Image outer({10, 10});
  platform::ImageFocus focus(outer);
  platform::GraphicsContext* context = platform::GraphicsContext::current();
  Color::colorWithRed(1, 0, 0, 1).setFill();
  context->compositingOperation = platform::CompositingOperation::copy;
  platform::fill(Rect(0, 0, 10, 10), context->compositingOperation);

  (void)PalettePreviewRenderer::render(Palette("P", namedColors(3)), {64, 64});
  EXPECT_EQ(platform::GraphicsContext::current(), context);
  EXPECT_EQ(context->fillColor, Color::colorWithRed(1, 0, 0, 1));
  EXPECT_EQ(context->compositingOperation, platform::CompositingOperation::copy);
  EXPECT_EQ(outer.pixelRGBA(5, 5), 0xFF0000FFu);
}

TEST(DrawingFonts, NamesInOtherScriptsFallBackToInstalledFonts) {
  EXPECT_TRUE(platform::fonts::coversText("Deep Red 10% Gray", 9));
  if (!std::filesystem::exists("/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"))
    GTEST_SKIP() << "no CJK font is installed (scripts/install-deps.sh installs fonts-droid-fallback)";
  EXPECT_TRUE(platform::fonts::coversText("DIC-N701 \u7EA2\u6885\u8272 \u685C\u8272  \u3055\u304F\u3089", 9));
}

// Emoji come from the colour emoji font, in colour and at the text's size,
// in the title and in labels alike: also those the system face has a
// monochrome glyph for (a face, a cup), as desktops draw them.
TEST(PalettePreviewRenderer, EmojiInNamesDrawInColourAtTheTextSize) {
  if (!std::filesystem::exists("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"))
    GTEST_SKIP() << "no colour emoji font is installed (scripts/install-deps.sh installs fonts-noto-color-emoji)";
  const struct {
    const char* title;
    const char* label;
  } cases[] = {
      {"Fruit \U0001F353", "Berry \U0001F34B"},
      {"Smile \U0001F600", "Lightning \u26A1"},
      {"Heart \u2764\uFE0F", "Flag \U0001F1EB\U0001F1F7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // A grey swatch, so that any colour in the picture is an emoji's.
    const Palette palette(c.title, {PaletteColor(c.label, "#808080")});
    const test::PNGPixels png(PalettePreviewRenderer::render(palette, {256, 256}).pngData());
    // The title's line box above its drawing point, and the label's first line below the swatch's top.
    const auto inTitleLine = [](int x, int y) { return x >= 12 && x < 132 && y >= 220 && y < 240; };
    const auto inLabelLine = [](int x, int y) { return x >= 18 && x < 138 && y >= 170 && y < 194; };
    int inTitle = 0, inLabel = 0, elsewhere = 0;
    for (int x = 0; x < 256; ++x)
      for (int y = 0; y < 256; ++y) {
        const auto [r, g, b] = png.at(x, y);
        if (std::max({r, g, b}) - std::min({r, g, b}) < 48) continue;  // grey: text, background, swatch
        ++(inTitleLine(x, y) ? inTitle : inLabelLine(x, y) ? inLabel : elsewhere);
      }
    EXPECT_GT(inTitle, 20);
    EXPECT_GT(inLabel, 10);
    EXPECT_EQ(elsewhere, 0);  // no emoji at its bitmap's size, spilling over the picture
  }
}

// The texts as the drawing recorded them: the title, then each label.
std::vector<std::string> recordedTexts(const std::vector<DrawingOperation>& operations) {
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < operations.size(); ++i)
    if (const auto* text = std::get_if<TextOperation>(&operations[i]); text && i != 2) texts.push_back(text->text);
  return texts;
}

TEST(PalettePreviewRenderer, TextsAreCutToWhatTheirPlaceCanShow) {
  // Narrow letters, so that every line of every label and the title up to
  // the picture's edge are full: a bound that cut too much leaves them bare.
  std::vector<PaletteColor> colors;
  for (int i = 0; i < 11; ++i) colors.emplace_back(std::string(10000, 'i'), "#000000");
  std::string marked = "e";
  for (int i = 0; i < 20000; ++i) marked += "\u0301";  // one cluster of 20,001 scalars
  colors.emplace_back(marked, "#000000");
  const Palette palette(std::string(1 << 20, 'i'), colors);

  for (const auto& [width, height] : {std::pair{256.0, 256.0}, {640.0, 480.0}}) {
    const auto operations = record(palette, width, height);
    const std::vector<std::string> texts = recordedTexts(operations);
    ASSERT_EQ(texts.size(), 13u);
    EXPECT_LT(texts[0].size(), 2000u);
    EXPECT_TRUE(palette.name.starts_with(texts[0]));
    for (std::size_t i = 1; i < 12; ++i) {
      EXPECT_LT(texts[i].size(), 10000u) << i;
      EXPECT_TRUE(colors[i - 1].name->starts_with(texts[i])) << i;
    }
    EXPECT_LE(texts[12].size(), 64u);  // a cluster keeps a stream-safe number of marks
    EXPECT_TRUE(colors[11].name->starts_with(texts[12]));

    // The long texts draw the picture of the texts as cut.
    Palette cut = palette;
    cut.name = texts[0];
    for (std::size_t i = 0; i < 12; ++i) cut.colors[i].name = texts[i + 1];
    EXPECT_EQ(record(cut, width, height), operations);
    const platform::Data png = PalettePreviewRenderer::render(palette, {width, height}).pngData();
    EXPECT_EQ(png, PalettePreviewRenderer::render(cut, {width, height}).pngData());

    // Ink up to the picture's right edge on the title's line, and on the
    // last, partly visible line of a label, at its right end.
    const test::PNGPixels pixels(png);
    int title = 255;
    for (double x = width - 6; x < width; ++x)
      for (double y = height - 36; y < height - 26; ++y) title = std::min(title, pixels.at(x, y)[0]);
    EXPECT_LT(title, 0x80) << width;
    const Rect label = std::get<Rect>(std::get<TextOperation>(operations[operations.size() - 3]).place);
    int ink = 0;
    const double right = label.minX() + label.width();
    for (double x = right - 10; x < right; ++x)
      for (double y = label.minY(); y < label.minY() + 5; ++y) ink = std::max(ink, pixels.at(x, y)[0]);
    EXPECT_GT(ink, 0x60) << width;
  }
}

TEST(Drawing, TextThatIsNoValidUTF8DrawsRepairedAndQuietly) {
  platform::Image image({200, 100});
  platform::ImageFocus focus(image);
  platform::DrawingRecorder recorder;
  const platform::TextAttributes attributes{platform::Font::systemFont(14), Color::whiteColor()};
  const std::string text(
      "a\0b\xff\xfe"
      "c\xc3",
      7);
  testing::internal::CaptureStderr();
  platform::drawText(text, platform::Point{0, 60}, attributes);
  platform::drawText(text, Rect(0, 0, 200, 40), attributes);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_EQ(recorder.operations().size(), 2u);
  for (const auto& operation : recorder.operations())
    EXPECT_EQ(std::get<TextOperation>(operation).text, "ab\uFFFD\uFFFDc\uFFFD");
  // Both texts are drawn: the line above the point, and the rectangle's first.
  for (const auto& [top, bottom] : {std::pair{24, 40}, {60, 76}}) {
    int ink = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < 40; ++x) ink = std::max<int>(ink, image.pixelRGBA(x, y) & 0xFF);
    EXPECT_GT(ink, 0x80) << top;
  }
}

TEST(Drawing, WrapsLongWordsWithoutAddingHyphens) {
  // "l" is all upright strokes: a hyphen would be the one wide run of ink.
  platform::Image image({300, 400});
  platform::ImageFocus focus(image);
  platform::drawText(std::string(60, 'l'), Rect(0, 0, 300, 400),
                     platform::TextAttributes{platform::Font::systemFont(40), Color::whiteColor()});
  int widest = 0;
  int lowest = 0;
  for (int y = 0; y < 400; ++y) {
    int run = 0;
    for (int x = 0; x < 300; ++x) {
      const bool ink = (image.pixelRGBA(x, y) & 0xFF) > 0x80;
      run = ink ? run + 1 : 0;
      widest = std::max(widest, run);
      if (ink) lowest = y;
    }
  }
  EXPECT_GT(lowest, 100);  // the word goes on over more than two lines
  EXPECT_LE(widest, 6);
}

TEST(PalettePreviewRenderer, RenderFromBytes) {
  platform::DrawingRecorder recorder;
  EXPECT_FALSE(PalettePreviewRenderer::render(test::bytes("not a palette"), {256, 256}));
  EXPECT_TRUE(recorder.operations().empty());
  const auto image =
      PalettePreviewRenderer::render(PaletteFileService::encode(Palette("P", namedColors(2))), {256, 256});
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelWidth(), 256);
  EXPECT_EQ(image->pixelRGBA(1, 1), 0xECECECFFu);

  // A document keeps only the colours drawn, yet counts them all, and one
  // that would not load draws nothing however far its fault lies.
  const std::string many = test::text(PaletteFileService::encode(Palette("P", namedColors(13))));
  {
    platform::DrawingRecorder counting;
    ASSERT_TRUE(PalettePreviewRenderer::render(test::bytes(many), {640, 480}));
    EXPECT_EQ(std::get<TextOperation>(counting.operations()[2]).text, "13 colors");
    EXPECT_EQ(layoutOf(counting.operations()).swatches.size(), 12u);
  }
  const std::size_t last = many.rfind("\"opacity\"");
  const std::string faulty = many.substr(0, last) + "\"opacity\" : \"1\"" + many.substr(many.find('\n', last));
  EXPECT_FALSE(PalettePreviewRenderer::render(test::bytes(faulty), {640, 480}));
}

}  // namespace
