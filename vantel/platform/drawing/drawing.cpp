#include "vantel/platform/drawing/drawing.hpp"

#include <algorithm>
#include <cmath>

#include "vantel/platform/drawing/drawing_record.hpp"
#include "vantel/platform/drawing/internal/direct_text.hpp"
#include "vantel/platform/drawing/internal/text_path.hpp"
#include "vantel/platform/drawing/internal/text_rendering.hpp"
#include "vantel/platform/drawing/internal/text_layout.hpp"
#include "vantel/platform/drawing/internal/graphics_backend.hpp"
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

// A text is cut to the grapheme clusters that could be visible before it is
// laid out, so that its cost follows the drawing's size, never the text's
// (docs/performance.md, "Texts of any length").
constexpr double narrowestAdvance = 1.0 / 16;  // em; DejaVu's narrowest, the hair space, is 0.1
constexpr double shortestLine = 3.0 / 4;       // em; the installed faces' lines are 1 em or more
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
  const double reach = std::max(0.0, width + textrendering::inkReach * pointSize);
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

// Shows a line shaped without Pango where the text layout library would
// show it in a layout whose top-left corner is at (x, y), its baseline
// `baseline` layout units below that corner: at scale 1 from there, else
// from the whole point nearest the line's start. The glyphs are placed from
// Cairo's current point, as Pango's renderer places them.
void showLine(const GraphicsContext& context, const directtext::Line& line, double x, double y, int baseline) {
  cairo_t* cr = context.backend().cairo;
  const double down = static_cast<double>(baseline) / directtext::unitsPerPoint;
  const bool wholeScale = context.destination().scale() == 1;
  if (wholeScale)
    cairo_move_to(cr, x, y);
  else
    cairo_move_to(cr, std::floor(x + 0.5), std::floor(y + down + 0.5));
  double startX = 0, startY = 0;
  cairo_get_current_point(cr, &startX, &startY);
  directtext::show(cr, line, startX, wholeScale ? startY + down : startY);
}

textlayout::Text layoutText(const std::string& text, const Font& font) {
  const bool emoji = !unicode::isASCII(text) && unicode::hasEmojiPresentation(text);
  return textlayout::Text{text.data(), text.size(), font.family.c_str(), font.pointSize, font.bold, emoji};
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
  const textpath::Plan plan = textpath::atPoint(drawn, attributes.font);
  cairo_save(cr);
  setSource(cr, attributes.foregroundColor);
  if (plan.byLayout()) {
    textlayout::library().drawLine(cr, layoutText(drawn, attributes.font), point.x, context->flippedY(point.y),
                                   context->destination().scale() == 1);
  } else {
    const directtext::Line& line = plan.lines.front();
    const double lineHeight = static_cast<double>(line.ascent + line.descent) / directtext::unitsPerPoint;
    showLine(*context, line, point.x, context->flippedY(point.y) - lineHeight, line.ascent);
  }
  cairo_restore(cr);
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
  const textpath::Plan plan = textpath::inRect(drawn, attributes.font, area.width(), visibleHeight);
  if (plan.byLayout()) {
    textlayout::library().drawWrapped(cr, layoutText(drawn, attributes.font), area.minX(), top, area.width(),
                                      visibleHeight, context->destination().scale() == 1);
  } else {
    int below = 0;  // layout units from the top to the line's top
    for (const directtext::Line& line : plan.lines) {
      showLine(*context, line, area.minX(), top, below + line.ascent);
      below += line.ascent + line.descent;
    }
  }
  cairo_restore(cr);
}

}  // namespace vantel::platform
