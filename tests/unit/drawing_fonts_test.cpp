// The drawing layer's font set-up: the system face's files alone for what
// they cover, the installed fonts for the rest, and no difference between
// the two for a text the faces cover.
#include <pango/pangocairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vantel/platform/drawing/font.hpp"
#include "vantel/platform/drawing/internal/text_rendering.hpp"
#include "vantel/platform/text_layout/font_setup.hpp"

using namespace vantel;
using platform::Font;

namespace {

// The text drawn through the font map as the drawing layer draws it, at a
// scale: the pixels of a 320 x 40 point picture.
std::vector<std::uint8_t> drawn(PangoFontMap* map, const std::string& text, const Font& font, double scale) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(320 * scale), int(40 * scale));
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, scale, scale);
  PangoContext* context = pango_font_map_create_context(map);
  pango_cairo_context_set_font_options(context, platform::textrendering::fontOptions().get());
  pango_cairo_update_context(cr, context);
  PangoLayout* layout = pango_layout_new(context);
  g_object_unref(context);
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, font.family.c_str());
  pango_font_description_set_weight(description, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_absolute_size(description, font.pointSize * PANGO_SCALE);
  pango_layout_set_font_description(layout, description);
  pango_font_description_free(description);
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  pango_layout_set_width(layout, 300 * PANGO_SCALE);
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  cairo_move_to(cr, 4, 4);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  const std::uint8_t* data = cairo_image_surface_get_data(surface);
  std::vector<std::uint8_t> pixels(data, data + cairo_image_surface_get_stride(surface) * int(40 * scale));
  cairo_surface_destroy(surface);
  return pixels;
}

bool inked(const std::vector<std::uint8_t>& pixels) {
  for (const std::uint8_t byte : pixels)
    if (byte != 0) return true;
  return false;
}

TEST(DrawingFonts, OnlyTextsTheFacesLackAFontForFallBack) {
  if (platform::fonts::configuration() == nullptr) GTEST_SKIP() << "DejaVu Sans is not installed";
  const struct {
    std::string text;
    Font font;
    bool fallsBack;
  } cases[] = {
      {"Warm Sunset", Font::boldSystemFont(14), false},
      {"3 colors", Font::systemFont(11), false},
      {"", Font::systemFont(9), false},
      {"Caf\u00E9 cr\u00E8me \u2014 \u0152uvre \u00DF \u2211 \u0416", Font::systemFont(9), false},
      {"Sun \u2600\uFE0F", Font::systemFont(9), false},  // DejaVu draws it, variation selector and all
      {"Z\u00FCrich \u6771\u4EAC", Font::systemFont(9), true},
      {"Fruit \U0001F353", Font::boldSystemFont(14), true},
      {"\xFF\xFE not UTF-8", Font::systemFont(9), true},
      // U+1D5A0 is in the regular face only: bold text with it falls back.
      {"\U0001D5A0", Font::systemFont(9), false},
      {"\U0001D5A0", Font::boldSystemFont(9), true},
      {"Warm Sunset", Font{"DejaVu Serif", 9, false}, true},  // another family is never the faces'
  };
  for (const auto& c : cases) {
    PangoFontMap* expected = c.fallsBack ? platform::fonts::fallbackFontMap() : platform::fonts::facesFontMap();
    EXPECT_EQ(platform::fonts::fontMap(c.text, c.font), expected) << c.text << (c.font.bold ? " bold" : "");
  }
  EXPECT_NE(platform::fonts::facesFontMap(), platform::fonts::fallbackFontMap());
}

TEST(DrawingFonts, ATextTheFacesCoverLooksTheSameOnTheInstalledFonts) {
  if (platform::fonts::configuration() == nullptr) GTEST_SKIP() << "DejaVu Sans is not installed";
  const struct {
    std::string text;
    Font font;
  } cases[] = {
      {"Warm Sunset", Font::boldSystemFont(14)},
      {"12 colors", Font::systemFont(11)},
      {"Sunset Orange, a label long enough to wrap twice over", Font::systemFont(9)},
      {"Caf\u00E9 \u0152uvre \u2211 \u0416 \u2600", Font::systemFont(9)},
      {"Caf\u00E9 \u0152uvre \u2211 \u0416", Font::boldSystemFont(9)},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(platform::fonts::fontMap(c.text, c.font), platform::fonts::facesFontMap()) << c.text;
    for (const double scale : {1.0, 2.0}) {
      const auto faces = drawn(platform::fonts::facesFontMap(), c.text, c.font, scale);
      EXPECT_TRUE(inked(faces)) << c.text;
      EXPECT_TRUE(faces == drawn(platform::fonts::fallbackFontMap(), c.text, c.font, scale))
          << c.text << " at scale " << scale;
    }
  }
}

}  // namespace
