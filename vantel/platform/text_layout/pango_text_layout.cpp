// The texts the drawing layer does not draw itself, laid out by Pango: a
// library of its own, loaded only for them.
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "vantel/platform/drawing/font.hpp"
#include "vantel/platform/drawing/internal/text_rendering.hpp"
#include "vantel/platform/text_layout/font_setup.hpp"
#include "vantel/platform/text_layout/text_layout_library.hpp"

namespace vantel::platform::textlayout {
namespace {

std::string (*leadingClusters)(const char*, std::size_t, std::size_t) = nullptr;

// A layout of the text in the font, with fixed rendering options so that a
// picture does not depend on the desktop's font settings.
PangoLayout* makeLayout(cairo_t* cr, std::string_view text, const Font& font, bool emoji) {
  PangoContext* pango = pango_font_map_create_context(fonts::fontMap(text, font, emoji));
  pango_cairo_context_set_font_options(pango, textrendering::fontOptions().get());
  pango_cairo_update_context(cr, pango);

  PangoLayout* layout = pango_layout_new(pango);
  g_object_unref(pango);
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, font.family.c_str());
  pango_font_description_set_weight(description, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_absolute_size(description, font.pointSize * PANGO_SCALE);
  pango_layout_set_font_description(layout, description);
  pango_font_description_free(description);
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  return layout;
}

// A layout of the text wrapped at the width. A name gains no character it
// does not have: Pango would add a hyphen where it breaks a word.
PangoLayout* makeWrappedLayout(cairo_t* cr, std::string_view text, const Font& font, bool emoji, double width) {
  PangoLayout* layout = makeLayout(cr, text, font, emoji);
  pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  PangoAttrList* list = pango_attr_list_new();
  pango_attr_list_insert(list, pango_attr_insert_hyphens_new(FALSE));
  pango_layout_set_attributes(layout, list);
  pango_attr_list_unref(list);
  return layout;
}

// The length of the paragraph delimiter at `index`, as Pango finds them.
std::size_t delimiterLength(std::string_view text, std::size_t index) {
  const std::string_view rest = text.substr(std::min(index, text.size()));
  if (rest.starts_with("\r\n")) return 2;
  if (rest.starts_with("\n") || rest.starts_with("\r")) return 1;
  if (rest.starts_with("\u2029")) return 3;
  return 0;
}

// Where the lines of a layout stand against the visible part; `reach` is
// its height and how far ink may reach up into it from the line below.
struct LinesInSight {
  bool cutInReach = false;  // an ellipsis, or the end of a layout that stopped early, within reach
  bool lineBelow = false;   // a line that starts out of reach and is not the last one
};

LinesInSight inSight(PangoLayout* layout, std::string_view text, double reach) {
  LinesInSight sight;
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  PangoRectangle logical;
  PangoLayoutLine* line = nullptr;
  bool more = true;
  while (more) {
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    line = pango_layout_iter_get_line_readonly(iter);
    more = pango_layout_iter_next_line(iter);
    if (logical.y >= reach) {
      sight.lineBelow = more;
      break;
    }
    for (GSList* run = line->runs; run != nullptr; run = run->next)
      if (static_cast<PangoGlyphItem*>(run->data)->item->analysis.flags & PANGO_ANALYSIS_FLAG_IS_ELLIPSIS)
        sight.cutInReach = true;
  }
  pango_layout_iter_free(iter);
  if (!more && logical.y + logical.height < reach) {
    const auto end = static_cast<std::size_t>(line->start_index + line->length);
    sight.cutInReach = sight.cutInReach || end + delimiterLength(text, end) < text.size();
  }
  return sight;
}

// Laid out a growing beginning at a time, until a line out of sight shows
// that the visible lines break as with the whole text: each line Pango
// breaks costs time in what is left of the text (docs/performance.md,
// "Texts of any length").
PangoLayout* layoutInSight(cairo_t* cr, const std::string& text, const Font& font, bool emoji, double width,
                           double visibleHeight) {
  constexpr double linesBelow = 6;  // em
  const double em = font.pointSize;
  const double reach = (visibleHeight + textrendering::inkReach * em) * PANGO_SCALE;
  // Letters half an em wide on lines of 1.2 em, and three lines more.
  double clusters = std::max(1.0, (std::floor(width / (em / 2)) + 3) * (std::floor(visibleHeight / (1.2 * em)) + 3));
  for (;; clusters *= 2) {
    const bool whole = clusters >= static_cast<double>(text.size());
    const std::string head =
        whole ? text : leadingClusters(text.data(), text.size(), static_cast<std::size_t>(clusters));
    PangoLayout* layout = makeWrappedLayout(cr, head, font, emoji, width);
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    pango_layout_set_height(layout, static_cast<int>((visibleHeight + linesBelow * em) * PANGO_SCALE));
    LinesInSight sight = inSight(layout, head, reach);
    if (sight.cutInReach) {
      g_object_unref(layout);
      layout = makeWrappedLayout(cr, head, font, emoji, width);
      sight = inSight(layout, head, reach);
    }
    if (whole || head.size() == text.size() || sight.lineBelow) return layout;
    g_object_unref(layout);
  }
}

// Shows the layout from its top-left corner at (x, y). Cairo puts glyphs
// on whole pixels and pango spaces them by whole points, so at scale 1 each
// line starts on a whole point, left and baseline; at another scale it is
// put on that point, so that the text sits where it sits at scale 1 and a
// picture at scale 2 is the same picture.
void showLayout(cairo_t* cr, PangoLayout* layout, double x, double y, bool wholeScale) {
  if (wholeScale) {
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    return;
  }
  PangoLayoutIter* line = pango_layout_get_iter(layout);
  do {
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(line, nullptr, &logical);
    const double baseline = y + static_cast<double>(pango_layout_iter_get_baseline(line)) / PANGO_SCALE;
    const double left = x + static_cast<double>(logical.x) / PANGO_SCALE;
    cairo_move_to(cr, std::floor(left + 0.5), std::floor(baseline + 0.5));
    pango_cairo_show_layout_line(cr, pango_layout_iter_get_line_readonly(line));
  } while (pango_layout_iter_next_line(line));
  pango_layout_iter_free(line);
}

Font fontOf(const Text& text) { return Font{text.family, text.pointSize, text.bold}; }

void drawLine(cairo_t* cr, const Text& text, double x, double bottom, bool wholeScale) {
  PangoLayout* layout = makeLayout(cr, std::string_view(text.utf8, text.length), fontOf(text), text.emoji);
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  const double lineHeight = static_cast<double>(logical.height) / PANGO_SCALE;
  showLayout(cr, layout, x, bottom - lineHeight, wholeScale);
  g_object_unref(layout);
}

void drawWrapped(cairo_t* cr, const Text& text, double x, double top, double width, double visibleHeight,
                 bool wholeScale) {
  PangoLayout* layout =
      layoutInSight(cr, std::string(text.utf8, text.length), fontOf(text), text.emoji, width, visibleHeight);
  showLayout(cr, layout, x, top, wholeScale);
  g_object_unref(layout);
}

void setClusterCutter(std::string (*cutter)(const char*, std::size_t, std::size_t)) { leadingClusters = cutter; }

}  // namespace
}  // namespace vantel::platform::textlayout

extern "C" __attribute__((visibility("default"))) const vantel::platform::textlayout::Library vantelTextLayoutLibrary{
    vantel::platform::textlayout::Library::currentVersion, vantel::platform::textlayout::drawLine,
    vantel::platform::textlayout::drawWrapped, vantel::platform::fonts::useDrawingFontsOnly,
    vantel::platform::textlayout::setClusterCutter};
