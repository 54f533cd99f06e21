#include "vantel/platform/appkit/drawing.hpp"

#include <pango/pangocairo.h>

#include <cmath>

#include "vantel/platform/appkit/drawing_record.hpp"
#include "vantel/platform/appkit/internal/font_setup.hpp"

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

// Shows the layout from its top-left corner at (x, y). Cairo puts glyphs
// on whole pixels and pango spaces them by whole points, so at scale 1 each
// line starts on a whole point, left and baseline; at another scale it is
// put on that point, so that the text sits where it sits at scale 1 and a
// picture at scale 2 is the same picture.
void showLayout(const GraphicsContext& context, PangoLayout* layout, double x, double y) {
  cairo_t* cr = context.cairo();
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
  cairo_t* cr = context->cairo();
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
  record(text, point, attributes);
  cairo_t* cr = context->cairo();
  PangoLayout* layout = makeLayout(cr, text, attributes.font);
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
  record(text, rect, attributes);
  const Rect area = rect.standardized();
  if (area.isEmpty()) return;
  cairo_t* cr = context->cairo();
  PangoLayout* layout = makeLayout(cr, text, attributes.font);
  pango_layout_set_width(layout, static_cast<int>(area.width() * PANGO_SCALE));
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  cairo_save(cr);
  cairo_rectangle(cr, area.minX(), context->flippedY(area.maxY()), area.width(), area.height());
  cairo_clip(cr);
  setSource(cr, attributes.foregroundColor);
  showLayout(*context, layout, area.minX(), context->flippedY(area.maxY()));
  cairo_restore(cr);
  g_object_unref(layout);
}

}  // namespace vantel::platform
