#include "vantel/platform/drawing/internal/direct_text.hpp"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>
#include <unicode/uchar.h>

#include <atomic>
#include <clocale>
#include <cstring>
#include <memory>

#include "vantel/platform/drawing/internal/system_face.hpp"
#include "vantel/platform/drawing/internal/text_rendering.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::platform::directtext {
namespace {

// The characters that may take this way, before the face and the script
// have their say: none that Pango treats apart (controls, tabs, line and
// paragraph separators, soft hyphen, joiners, bidirectional and other
// format characters, variation selectors, keycaps, emoji presentation).
struct Range {
  char32_t first, last;
};
constexpr Range plainRanges[] = {
    {0x0020, 0x007E},  // ASCII without controls
    {0x00A0, 0x00AC},  // Latin-1 up to the soft hyphen
    {0x00AE, 0x034E},  // Latin-1, Latin Extended, IPA, modifiers, marks up to the grapheme joiner
    {0x0350, 0x052F},  // marks, Greek and Coptic, Cyrillic
    {0x1E00, 0x1FFF},  // Latin Extended Additional, Greek Extended
    {0x2010, 0x2027},  // dashes, quotes, bullets, leaders
    {0x2030, 0x205E},  // per mille to four dots
    {0x20A0, 0x20C0},  // currency signs
};

bool plain(char32_t scalar) {
  for (const Range& range : plainRanges)
    if (scalar >= range.first && scalar <= range.last) return true;
  return false;
}

// Pango's language is the process's LC_CTYPE locale, and a font may shape
// differently per language (DejaVu does for Catalan, Romanian, Serbian and
// more). Without a locale it is "c" for every script, which selects no
// font's own language system; a process that set a locale takes Pango.
const char* unsetLocaleLanguage() {
  const char* locale = std::setlocale(LC_CTYPE, nullptr);
  if (locale == nullptr) return nullptr;
  if (std::strcmp(locale, "C") == 0 || std::strncmp(locale, "C.", 2) == 0) return "c";
  if (std::strcmp(locale, "POSIX") == 0) return "posix";
  return nullptr;
}

struct Face {
  FT_Face ft = nullptr;
  hb_face_t* hb = nullptr;
  cairo_font_face_t* cairo = nullptr;
};

FT_Library freeType() {
  static FT_Library const library = [] {
    FT_Library made = nullptr;
    return FT_Init_FreeType(&made) == 0 ? made : nullptr;
  }();
  return library;
}

// The face of a weight, opened once and kept for the process.
const Face* face(bool bold) {
  static const auto open = [](const char* file) -> Face* {
    FT_Library library = freeType();
    FT_Face ft = nullptr;
    if (library == nullptr || FT_New_Face(library, file, 0, &ft) != 0) return nullptr;
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(file);
    if (blob == nullptr) {
      FT_Done_Face(ft);
      return nullptr;
    }
    hb_face_t* hb = hb_face_create(blob, 0);
    hb_blob_destroy(blob);
    return new Face{ft, hb, cairo_ft_font_face_create_for_ft_face(ft, 0)};
  };
  static const Face* const regular = open(fonts::regularFaceFile);
  static const Face* const boldFace = open(fonts::boldFaceFile);
  return bold ? boldFace : regular;
}

// Pango's rounding of positions to whole points.
int roundedToPoints(hb_position_t units) { return (units + unitsPerPoint / 2) & ~(unitsPerPoint - 1); }

// The one script of the text among those allowed, Common when it has none;
// nothing for a script not allowed or a second one.
std::optional<hb_script_t> singleScript(hb_buffer_t* buffer) {
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  hb_script_t found = HB_SCRIPT_COMMON;
  for (unsigned i = 0; i < count; ++i) {
    const hb_script_t script = hb_unicode_script(unicode, infos[i].codepoint);
    if (script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED) continue;
    if (script != HB_SCRIPT_LATIN && script != HB_SCRIPT_GREEK && script != HB_SCRIPT_CYRILLIC) return std::nullopt;
    if (found != HB_SCRIPT_COMMON && script != found) return std::nullopt;
    found = script;
  }
  return found;
}

std::atomic<bool> enabled{true};

struct FontDeleter {
  void operator()(hb_font_t* font) const { hb_font_destroy(font); }
};
struct BufferDeleter {
  void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
};

}  // namespace

namespace {

// A text that passed the checks, ready to shape in parts.
struct Shaper {
  const Face* face = nullptr;
  std::unique_ptr<hb_font_t, FontDeleter> font;
  hb_script_t script = HB_SCRIPT_COMMON;
  hb_language_t language = nullptr;
  int scale = 0;
  bool bold = false;

  // The text from `begin` to `end` (bytes) shaped as Pango shapes an item,
  // the rest of the text its context.
  Line line(std::string_view text, std::size_t begin, std::size_t end) const {
    std::unique_ptr<hb_buffer_t, BufferDeleter> buffer(hb_buffer_create());
    hb_buffer_add_utf8(buffer.get(), text.data(), static_cast<int>(text.size()), static_cast<unsigned>(begin),
                       static_cast<int>(end - begin));
    hb_buffer_set_direction(buffer.get(), HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer.get(), script);
    hb_buffer_set_language(buffer.get(), language);
    int flags = 0;
    if (begin == 0) flags |= HB_BUFFER_FLAG_BOT;
    if (end == text.size()) flags |= HB_BUFFER_FLAG_EOT;
    hb_buffer_set_flags(buffer.get(), static_cast<hb_buffer_flags_t>(flags));
    hb_shape(font.get(), buffer.get(), nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
    Line line;
    line.bold = bold;
    line.pointSize = static_cast<double>(scale) / unitsPerPoint;
    line.glyphs.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
      line.glyphs.push_back(Glyph{infos[i].codepoint, line.width + roundedToPoints(positions[i].x_offset),
                                  roundedToPoints(-positions[i].y_offset)});
      line.width += roundedToPoints(positions[i].x_advance);
    }
    hb_font_extents_t extents{};
    hb_font_get_h_extents(font.get(), &extents);
    line.ascent = extents.ascender;
    line.descent = -extents.descender;
    return line;
  }
};

// The shaper for a text the face draws by itself, as shape() describes.
std::optional<Shaper> shaperFor(std::string_view text, const Font& font) {
  const char* language = unsetLocaleLanguage();
  if (!enabled || language == nullptr || font.family != fonts::systemFamily() || !(font.pointSize > 0) ||
      font.pointSize > 1 << 20 || text.size() > 1 << 20)
    return std::nullopt;
  const Face* system = face(font.bold);
  if (system == nullptr) return std::nullopt;

  Shaper shaper;
  shaper.face = system;
  shaper.bold = font.bold;
  // The size as Pango keeps it, a whole number of layout units.
  shaper.scale = static_cast<int>(font.pointSize * unitsPerPoint);
  shaper.font.reset(hb_font_create(system->hb));
  hb_font_set_scale(shaper.font.get(), shaper.scale, shaper.scale);

  std::unique_ptr<hb_buffer_t, BufferDeleter> buffer(hb_buffer_create());
  hb_buffer_add_utf8(buffer.get(), text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
  unsigned count = 0;
  const hb_glyph_info_t* scalars = hb_buffer_get_glyph_infos(buffer.get(), &count);
  for (unsigned i = 0; i < count; ++i) {
    hb_codepoint_t glyph = 0;
    // Ill-formed UTF-8 came in as U+FFFD, which is not plain.
    if (!plain(scalars[i].codepoint) || !hb_font_get_nominal_glyph(shaper.font.get(), scalars[i].codepoint, &glyph) ||
        glyph == 0)
      return std::nullopt;
  }
  const std::optional<hb_script_t> script = singleScript(buffer.get());
  if (!script) return std::nullopt;
  shaper.script = *script;
  shaper.language = hb_language_from_string(language, -1);
  return shaper;
}

// The scalar of valid UTF-8 at `at`, and its length in bytes.
char32_t scalarAt(std::string_view text, std::size_t at, std::size_t& length) {
  const auto byte = static_cast<unsigned char>(text[at]);
  length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
  if (at + length > text.size()) return 0xFFFD;
  char32_t scalar = length == 1 ? byte : byte & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) scalar = (scalar << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
  return scalar;
}

bool isLetter(hb_unicode_general_category_t category) {
  switch (category) {
    case HB_UNICODE_GENERAL_CATEGORY_LOWERCASE_LETTER:
    case HB_UNICODE_GENERAL_CATEGORY_UPPERCASE_LETTER:
    case HB_UNICODE_GENERAL_CATEGORY_TITLECASE_LETTER:
    case HB_UNICODE_GENERAL_CATEGORY_MODIFIER_LETTER:
    case HB_UNICODE_GENERAL_CATEGORY_OTHER_LETTER: return true;
    default: return false;
  }
}

bool isMark(hb_unicode_general_category_t category) {
  return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
         category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK || category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

// Whether Pango 1.50 finds the line break opportunities of the text where
// Unicode's rules as ICU applies them do. The two differ only around a
// number after an infix separator not itself after a number ("a.5": Pango
// breaks before the 5 by its pairs of classes, ICU reads a number), a
// hyphen that begins a word other than a number (ICU keeps it with the
// word, Pango only with a number), and marks on
// anything but a letter; the tests compare the two on the names of real
// palettes and on random texts. A no-break space takes Pango too: a line
// that ends in one would lose its width there.
bool breaksAsPango(std::string_view text) {
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  char32_t previous = ' ';
  int previousClass = U_LB_SPACE, beforePrevious = U_LB_SPACE;
  bool letterBase = false, wordHyphen = false;
  for (std::size_t at = 0, length = 1; at < text.size(); at += length) {
    const char32_t scalar = scalarAt(text, at, length);
    const int lineClass = u_getIntPropertyValue(static_cast<UChar32>(scalar), UCHAR_LINE_BREAK);
    if (scalar == 0xA0) return false;
    if (lineClass == U_LB_NUMERIC && previousClass == U_LB_INFIX_NUMERIC && beforePrevious != U_LB_NUMERIC)
      return false;
    if (wordHyphen && lineClass != U_LB_NUMERIC) return false;
    wordHyphen = (scalar == '-' || scalar == 0x2010) && previous == ' ';
    if (isMark(hb_unicode_general_category(unicode, scalar))) {
      if (!letterBase) return false;
    } else {
      letterBase = isLetter(hb_unicode_general_category(unicode, scalar));
    }
    previous = scalar;
    beforePrevious = previousClass;
    previousClass = lineClass;
  }
  return !wordHyphen;
}

}  // namespace

std::optional<Line> shape(std::string_view text, const Font& font) {
  const std::optional<Shaper> shaper = shaperFor(text, font);
  if (!shaper) return std::nullopt;
  return shaper->line(text, 0, text.size());
}

std::optional<std::vector<Line>> wrap(std::string_view text, const Font& font, int width, std::size_t mostLines) {
  if (text.size() > mostWrappedBytes) return std::nullopt;
  const std::optional<Shaper> shaper = shaperFor(text, font);
  if (!shaper) return std::nullopt;
  const std::optional<std::vector<std::size_t>> lineBreaks = lineBreaksOf(text);
  if (!lineBreaks) return std::nullopt;
  // Byte offsets that begin a grapheme cluster or a possible line.
  std::vector<bool> clusterStart(text.size() + 1, false), lineStart(text.size() + 1, false);
  for (const std::string_view cluster : unicode::graphemeClusters(text))
    clusterStart[static_cast<std::size_t>(cluster.data() - text.data())] = true;
  for (const std::size_t at : *lineBreaks) lineStart[at] = true;
  clusterStart[text.size()] = true;  // the end of the last cluster
  // A line is measured without the one space it may end in, which it
  // shows as nothing.
  const auto widthOf = [&](std::size_t begin, std::size_t end) {
    if (end > begin && text[end - 1] == ' ') --end;
    return shaper->line(text, begin, end).width;
  };
  // Past this much more than the width no longer beginning fits: a glyph
  // more never takes back more than an em (kerning, a ligature, the space
  // left out). So a line costs what its width holds, not the text.
  const int beyond = width + 4 * shaper->scale;
  std::vector<Line> lines;
  for (std::size_t begin = 0; begin < text.size() && lines.size() < mostLines;) {
    std::size_t end = 0;
    if (widthOf(begin, text.size()) <= width) {
      end = text.size();
    } else {
      // The last line break that fits, else the last place between
      // grapheme clusters that fits, else one cluster.
      std::size_t wordBreak = 0, characterBreak = 0;
      for (std::size_t at = begin + 1; at < text.size(); ++at) {
        if (!clusterStart[at]) continue;
        const int measured = widthOf(begin, at);
        if (measured > beyond) break;
        if (measured > width) continue;
        characterBreak = at;
        if (lineStart[at]) wordBreak = at;
      }
      end = wordBreak != 0 ? wordBreak : characterBreak;
      if (end == 0) {
        end = begin + 1;
        while (!clusterStart[end]) ++end;
      }
    }
    Line line = shaper->line(text, begin, end);
    if (end < text.size() && text[end - 1] == ' ') line.glyphs.pop_back();
    lines.push_back(std::move(line));
    begin = end;
  }
  return lines;
}

std::optional<std::vector<std::size_t>> lineBreaksOf(std::string_view text) {
  if (!unicode::isValidUTF8(text) || !breaksAsPango(text)) return std::nullopt;
  std::vector<std::size_t> places = unicode::lineBreakOpportunities(text);
  if (!places.empty() && places.back() == text.size()) places.pop_back();
  return places;
}

void setEnabled(bool on) { enabled = on; }

void show(cairo_t* cr, const Line& line, double x, double baseline) {
  const Face* system = face(line.bold);
  if (system == nullptr || line.glyphs.empty()) return;
  cairo_matrix_t fontMatrix, ctm;
  cairo_matrix_init_scale(&fontMatrix, line.pointSize, line.pointSize);
  cairo_get_matrix(cr, &ctm);
  cairo_scaled_font_t* font =
      cairo_scaled_font_create(system->cairo, &fontMatrix, &ctm, textrendering::fontOptions().get());

  std::vector<cairo_glyph_t> glyphs;
  glyphs.reserve(line.glyphs.size());
  for (const Glyph& glyph : line.glyphs)
    glyphs.push_back(cairo_glyph_t{glyph.index, x + static_cast<double>(glyph.x) / unitsPerPoint,
                                   glyph.y != 0 ? baseline + static_cast<double>(glyph.y) / unitsPerPoint : baseline});
  cairo_set_scaled_font(cr, font);
  cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
  cairo_scaled_font_destroy(font);
}

}  // namespace vantel::platform::directtext
