#include "vantel/platform/appkit/drawing.hpp"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "vantel/platform/appkit/drawing_record.hpp"
#include "vantel/platform/appkit/internal/direct_text.hpp"
#include "vantel/platform/appkit/internal/font_setup.hpp"
#include "vantel/platform/appkit/internal/graphics_backend.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::platform {
namespace {

cairo_operator_t cairoOperator(CompositingOperation operation) {
  switch (operation) {
    case CompositingOperation::clear: return CAIRO_OPERATOR_CLEAR;
    case CompositingOperation::copy: return CAIRO_OPERATOR_SOURCE;
    case CompositingOperation::sourceOver: return CAIRO_OPERATOR_OVER;
    case CompositingOperation::sourceIn: return CAIRO_OPERATOR_IN;
    case CompositingOperation::sourceOut: return CAIRO_OPERATOR_OUT;
    case CompositingOperation::sourceAtop: return CAIRO_OPERATOR_ATOP;
    case CompositingOperation::destinationOver: return CAIRO_OPERATOR_DEST_OVER;
  }
  return CAIRO_OPERATOR_OVER;
}

// Drawing surfaces are sRGB; a colour that cannot be shown there draws as
// transparent black.
void setSource(cairo_t* cr, const Color& color) {
  double r = 0, g = 0, b = 0, a = 0;
  if (const auto srgb = color.converted(ColorSpace::sRGB())) srgb->getRed(r, g, b, a);
  cairo_set_source_rgba(cr, r, g, b, a);
}

// Pango's time grows with the text, faster than linearly for a long word it
// breaks over many lines, and a file may hold megabytes of it. So before
// anything is laid out a text is cut to the grapheme clusters that could be
// visible, a bound that follows the drawing's size, never the text: as many
// lines as fit if each were as short as the shortest line of any face, each
// holding as many clusters as fit if every one were as narrow as the
// narrowest glyph that advances at all. (Clusters that do not advance, such
// as a zero-width space, count alike: only a text made mostly of them is cut
// before its end can be seen.)
constexpr double narrowestAdvance = 1.0 / 16;  // em; DejaVu's narrowest, the hair space, is 0.1
constexpr double shortestLine = 3.0 / 4;       // em; the installed faces' lines are 1 em or more
constexpr double inkReach = 1;                 // em a glyph may reach back past its origin
// Unicode's stream-safe text has at most 30 marks in a row; longer clusters
// only pile marks on one spot.
constexpr std::size_t mostScalarsPerCluster = 32;
constexpr std::size_t mostBytesPerCluster = mostScalarsPerCluster * 4;
constexpr double mostClusters = 1 << 24;

std::size_t linesIn(double height, double pointSize) {
  if (!(height > 0) || !(pointSize > 0)) return 0;
  return static_cast<std::size_t>(std::min(std::floor(height / (shortestLine * pointSize)) + 1, mostClusters));
}

// The most clusters that can be visible on `lines` lines whose visible part
// is `width` wide. On top of those that fit come a cluster wider than the
// line on its own, a space that hangs past the line's end and a line break.
std::size_t clusterBound(double width, std::size_t lines, double pointSize) {
  if (lines == 0 || !(pointSize > 0)) return 0;
  const double reach = std::max(0.0, width + inkReach * pointSize);
  const double perLine = std::floor(std::min(reach / (narrowestAdvance * pointSize), mostClusters)) + 3;
  return static_cast<std::size_t>(std::min(perLine * static_cast<double>(lines), mostClusters));
}

// The text as Pango may take it, cut to `clusters` grapheme clusters: valid
// UTF-8 without NUL, since Pango warns on stderr about ill-formed UTF-8 and
// ends a text at NUL.
std::string drawableText(std::string_view text, std::size_t clusters) {
  std::size_t head = std::min(text.size(), clusters * mostBytesPerCluster);
  // Cutting into a UTF-8 sequence would add a U+FFFD the text does not have.
  for (int back = 0;
       back < 3 && head > 0 && head < text.size() && (static_cast<unsigned char>(text[head]) & 0xC0) == 0x80; ++back)
    --head;
  std::string valid = unicode::repairedUTF8(text.substr(0, head));
  std::erase(valid, '\0');
  return unicode::leadingGraphemeClusters(valid, clusters, mostScalarsPerCluster);
}

// How far the clip reaches to the right and down, in Cairo's coordinates.
struct ClipEnd {
  double x, y;
};

ClipEnd clipEnd(cairo_t* cr) {
  double x1, y1, x2, y2;
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  return {x2, y2};
}

// A layout of the text in the font, with fixed rendering options so that a
// picture does not depend on the desktop's font settings.
PangoLayout* makeLayout(cairo_t* cr, std::string_view text, const Font& font) {
  PangoContext* pango = pango_font_map_create_context(fonts::fontMap(text, font));
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(pango, options);
  cairo_font_options_destroy(options);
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
PangoLayout* makeWrappedLayout(cairo_t* cr, std::string_view text, const Font& font, double width) {
  PangoLayout* layout = makeLayout(cr, text, font);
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

// Each line Pango breaks costs time in what is left of its text, and only
// the first lines are ever seen. So the text is laid out a beginning at a
// time, from a guess at what fills the visible lines up to the whole of it,
// until a line out of reach that is followed by another shows that the lines
// above break as they would with the whole text (a break looks ahead no
// further than a line's width). Each layout also gets a height a few lines
// below the visible part: Pango stops there, ellipsizing the line that
// reaches it or dropping the paragraphs after it, and lays out the lines
// above as it would without. Should taller lines than expected bring that
// within reach, the beginning gets a fresh layout without a height (Pango
// 1.50 does not wrap a layout as before once it was ellipsized).
PangoLayout* layoutInSight(cairo_t* cr, const std::string& text, const Font& font, double width, double visibleHeight) {
  constexpr double linesBelow = 6;  // em
  const double em = font.pointSize;
  const double reach = (visibleHeight + inkReach * em) * PANGO_SCALE;
  // Letters half an em wide on lines of 1.2 em, and three lines more.
  double clusters = std::max(1.0, (std::floor(width / (em / 2)) + 3) * (std::floor(visibleHeight / (1.2 * em)) + 3));
  for (;; clusters *= 2) {
    const bool whole = clusters >= static_cast<double>(text.size());
    const std::string head = whole ? text
                                   : unicode::leadingGraphemeClusters(text, static_cast<std::size_t>(clusters),
                                                                      static_cast<std::size_t>(-1));
    PangoLayout* layout = makeWrappedLayout(cr, head, font, width);
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    pango_layout_set_height(layout, static_cast<int>((visibleHeight + linesBelow * em) * PANGO_SCALE));
    LinesInSight sight = inSight(layout, head, reach);
    if (sight.cutInReach) {
      g_object_unref(layout);
      layout = makeWrappedLayout(cr, head, font, width);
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
void showLayout(const GraphicsContext& context, PangoLayout* layout, double x, double y) {
  cairo_t* cr = context.backend().cairo;
  if (context.destination().scale() == 1) {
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

// Shows a line shaped without Pango where showLayout would show it as the
// first line of a layout whose top-left corner is at (x, y). The glyphs are
// placed from Cairo's current point, as Pango's renderer places them.
void showLine(const GraphicsContext& context, const directtext::Line& line, double x, double y) {
  cairo_t* cr = context.backend().cairo;
  const double ascent = static_cast<double>(line.ascent) / directtext::unitsPerPoint;
  if (context.destination().scale() == 1)
    cairo_move_to(cr, x, y);
  else
    cairo_move_to(cr, std::floor(x + 0.5), std::floor(y + ascent + 0.5));
  double startX = 0, startY = 0;
  cairo_get_current_point(cr, &startX, &startY);
  directtext::show(cr, line, startX, context.destination().scale() == 1 ? startY + ascent : startY);
}

void record(std::string_view text, std::variant<Point, Rect> place, const TextAttributes& attributes) {
  if (DrawingRecorder* recorder = DrawingRecorder::active())
    recorder->record(TextOperation{std::string(text), place, attributes.font, attributes.foregroundColor});
}

}  // namespace

void fill(const Rect& rect, CompositingOperation operation) {
  GraphicsContext* context = GraphicsContext::current();
  if (context == nullptr) return;
  if (DrawingRecorder* recorder = DrawingRecorder::active())
    recorder->record(FillOperation{rect, context->fillColor, operation});
  const Rect area = rect.standardized();
  if (area.isEmpty()) return;
  cairo_t* cr = context->backend().cairo;
  cairo_save(cr);
  cairo_set_operator(cr, cairoOperator(operation));
  setSource(cr, context->fillColor);
  cairo_rectangle(cr, area.minX(), context->flippedY(area.maxY()), area.width(), area.height());
  cairo_fill(cr);
  cairo_restore(cr);
}

void drawText(std::string_view text, Point point, const TextAttributes& attributes) {
  GraphicsContext* context = GraphicsContext::current();
  if (context == nullptr) return;
  cairo_t* cr = context->backend().cairo;
  const double size = attributes.font.pointSize;
  const std::string drawn = drawableText(text, clusterBound(clipEnd(cr).x - point.x, 1, size));
  record(drawn, point, attributes);
  if (const auto line = directtext::shape(drawn, attributes.font)) {
    const double lineHeight = static_cast<double>(line->ascent + line->descent) / directtext::unitsPerPoint;
    cairo_save(cr);
    setSource(cr, attributes.foregroundColor);
    showLine(*context, *line, point.x, context->flippedY(point.y) - lineHeight);
    cairo_restore(cr);
    return;
  }
  PangoLayout* layout = makeLayout(cr, drawn, attributes.font);
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  const double lineHeight = static_cast<double>(logical.height) / PANGO_SCALE;
  cairo_save(cr);
  setSource(cr, attributes.foregroundColor);
  showLayout(*context, layout, point.x, context->flippedY(point.y) - lineHeight);
  cairo_restore(cr);
  g_object_unref(layout);
}

void drawText(std::string_view text, const Rect& rect, const TextAttributes& attributes) {
  GraphicsContext* context = GraphicsContext::current();
  if (context == nullptr) return;
  const Rect area = rect.standardized();
  cairo_t* cr = context->backend().cairo;
  const ClipEnd clip = clipEnd(cr);
  const double top = context->flippedY(area.maxY());
  const double visibleWidth = std::min(area.minX() + area.width(), clip.x) - area.minX();
  const double visibleHeight = std::min(top + area.height(), clip.y) - top;
  const double size = attributes.font.pointSize;
  const std::string drawn = area.isEmpty()
                                ? std::string()
                                : drawableText(text, clusterBound(visibleWidth, linesIn(visibleHeight, size), size));
  record(drawn, rect, attributes);
  if (drawn.empty()) return;
  cairo_save(cr);
  cairo_rectangle(cr, area.minX(), context->flippedY(area.maxY()), area.width(), area.height());
  cairo_clip(cr);
  setSource(cr, attributes.foregroundColor);
  // A text that fits on its first line is not wrapped: Pango would lay it
  // out as that one line.
  const auto line = directtext::shape(drawn, attributes.font);
  if (line && line->width <= static_cast<int>(area.width() * PANGO_SCALE)) {
    showLine(*context, *line, area.minX(), context->flippedY(area.maxY()));
  } else {
    PangoLayout* layout = layoutInSight(cr, drawn, attributes.font, area.width(), visibleHeight);
    showLayout(*context, layout, area.minX(), context->flippedY(area.maxY()));
    g_object_unref(layout);
  }
  cairo_restore(cr);
}

}  // namespace vantel::platform
