#pragma once

// What the two ways of drawing a text (shaped here, or laid out by the
// text layout library) and their tests share, so that both give the same
// pixels. Internal to the platform layer.

#include <cairo.h>

#include <memory>

namespace vantel::platform::textrendering {

/// Positions in layout units: 1024 to the point, as Pango counts them.
constexpr int unitsPerPoint = 1024;

/// How far (in em) a glyph may reach back past its origin or below its line.
constexpr double inkReach = 1;

struct FontOptionsDestroy {
  void operator()(cairo_font_options_t* options) const { cairo_font_options_destroy(options); }
};
using FontOptions = std::unique_ptr<cairo_font_options_t, FontOptionsDestroy>;

/// The rendering options of every text: grey antialiasing, no hinting, no
/// hint metrics, so that a picture does not depend on the desktop's font
/// settings.
inline FontOptions fontOptions() {
  FontOptions options(cairo_font_options_create());
  cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  return options;
}

}  // namespace vantel::platform::textrendering
