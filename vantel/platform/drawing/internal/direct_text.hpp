#pragma once

// Texts the system face draws by itself, shaped with HarfBuzz and shown
// with Cairo, without Pango's start-up, where Pango would draw the same
// pixels (docs/performance.md, "Texts without Pango"). Internal to the
// drawing layer.

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "vantel/platform/drawing/font.hpp"
#include "vantel/platform/drawing/internal/text_rendering.hpp"

namespace vantel::platform::directtext {

using textrendering::unitsPerPoint;

struct Glyph {
  unsigned index = 0;
  int x = 0;               // from the line's start, offset included
  int y = 0;               // below the baseline
  std::uint16_t face = 0;  // the system face's regular or bold weight, or a face it falls back to
  std::uint16_t run = 0;   // the item of the line it was shaped in, shown apart as Pango shows a run
};

/// One shaped line of text.
struct Line {
  std::vector<Glyph> glyphs;
  int width = 0;    // the sum of the rounded advances
  int ascent = 0;   // of its tallest face
  int descent = 0;  // of its deepest face
  bool bold = false;
  double pointSize = 0;
};

/// The text shaped on one line in the system face of the font's weight,
/// when that face alone draws it and Pango would draw it as one item in
/// the same face: characters of one script among Latin, Greek and Cyrillic
/// (with common punctuation, digits and combining marks), all in the face,
/// no control, format or emoji character, and a process without a locale
/// (the language shaping depends on is then the same). Also a text of
/// ASCII, Latin letters and Han, Hiragana, Katakana or Hangul, in the faces
/// Pango falls back to, item by item as Pango itemises it, each item on
/// the baseline Pango aligns it to. Nothing otherwise.
std::optional<Line> shape(std::string_view text, const Font& font);

/// The most bytes of a text that wrap() breaks into lines: the lines it
/// tries near the width are shaped anew, as Pango shapes them.
constexpr std::size_t mostWrappedBytes = 256;

/// Where a new line may begin inside the text (byte offsets), found by
/// Unicode's line breaking rules, for a text whose opportunities Pango finds
/// at the same places; nothing for any other text.
std::optional<std::vector<std::size_t>> lineBreaksOf(std::string_view text);

/// The text broken into lines at `width` (layout units) and each line
/// shaped, as Pango breaks it with wrapping between words and characters:
/// at the last line break opportunity that fits, else between grapheme
/// clusters: its first `mostLines` lines, for a text shape() takes and
/// lineBreaksOf() knows of at most mostWrappedBytes (a text of two faces
/// only where each line ends at a line break opportunity). A line that ends in a
/// space before the next line does not show that space. Nothing otherwise.
std::optional<std::vector<Line>> wrap(std::string_view text, const Font& font, int width, std::size_t mostLines);

/// A text shape() takes, shaped whole, kept to be wrapped at a width
/// without shaping it whole again. It refers to the text, which must
/// outlive it.
class ShapedText {
 public:
  static std::optional<ShapedText> of(std::string_view text, const Font& font);
  ShapedText(ShapedText&&) noexcept;
  ShapedText& operator=(ShapedText&&) noexcept;
  ~ShapedText();

  /// The text on one line, as shape() gives it.
  const Line& whole() const;
  /// The text wrapped at `width`, as wrap() gives it.
  std::optional<std::vector<Line>> wrap(int width, std::size_t mostLines) const;

 private:
  struct State;
  explicit ShapedText(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

/// Whether shape() and wrap() shape at all; off, every text takes Pango, so that
/// the two ways can be compared.
void setEnabled(bool enabled);

/// Shows the line's glyphs in the current source with their origin
/// (line start, baseline) at (x, baseline), in the same scaled font and
/// at the same positions as Pango's Cairo renderer.
void show(cairo_t* cr, const Line& line, double x, double baseline);

}  // namespace vantel::platform::directtext
