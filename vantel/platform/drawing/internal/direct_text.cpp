#include "vantel/platform/drawing/internal/direct_text.hpp"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>

#include "vantel/platform/drawing/internal/fallback_faces.hpp"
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

// A fallback face is shown as Pango's Cairo font shows it, from its
// pattern, whose options set how its glyphs are rendered, and Cairo opens
// its file itself; the system face is shown from a FreeType face of ours.
Face* openFace(const char* file, int index, const void* pattern = nullptr) {
  FT_Face ft = nullptr;
  if (pattern == nullptr) {
    FT_Library library = freeType();
    if (library == nullptr || FT_New_Face(library, file, index, &ft) != 0) return nullptr;
  }
  hb_blob_t* blob = hb_blob_create_from_file_or_fail(file);
  hb_face_t* hb = blob != nullptr ? hb_face_create(blob, static_cast<unsigned>(index)) : nullptr;
  hb_blob_destroy(blob);
  // A file that is no font, or has no face at the index, has no glyphs.
  if (hb == nullptr || hb_face_get_glyph_count(hb) == 0) {
    hb_face_destroy(hb);
    if (ft != nullptr) FT_Done_Face(ft);
    return nullptr;
  }
  cairo_font_face_t* cairo =
      pattern != nullptr ? cairo_ft_font_face_create_for_pattern(static_cast<FcPattern*>(const_cast<void*>(pattern)))
                         : cairo_ft_font_face_create_for_ft_face(ft, 0);
  return new Face{ft, hb, cairo};
}

// The faces glyphs are drawn in, opened once and kept for the process:
// the system face's two weights first, then the fallback faces met.
struct FaceTable {
  std::mutex lock;
  std::vector<std::pair<fallbackfaces::FaceFile, const Face*>> faces;
};

FaceTable& faceTable() {
  static FaceTable* const table = [] {
    auto* made = new FaceTable;
    made->faces.emplace_back(fallbackfaces::FaceFile{fonts::regularFaceFile, 0}, openFace(fonts::regularFaceFile, 0));
    made->faces.emplace_back(fallbackfaces::FaceFile{fonts::boldFaceFile, 0}, openFace(fonts::boldFaceFile, 0));
    return made;
  }();
  return *table;
}

constexpr std::size_t mostFaces = 64;

const Face* faceAt(std::size_t id) {
  FaceTable& table = faceTable();
  const std::lock_guard<std::mutex> guard(table.lock);
  return id < table.faces.size() ? table.faces[id].second : nullptr;
}

// The id of a face file, opened on first use; nothing when it cannot be.
std::optional<std::uint16_t> faceId(const fallbackfaces::FaceFile& file) {
  FaceTable& table = faceTable();
  const std::lock_guard<std::mutex> guard(table.lock);
  for (std::size_t id = 0; id < table.faces.size(); ++id)
    if (table.faces[id].first == file)
      return table.faces[id].second != nullptr ? std::optional<std::uint16_t>(static_cast<std::uint16_t>(id))
                                               : std::nullopt;
  if (table.faces.size() >= mostFaces) return std::nullopt;
  const Face* opened = openFace(file.file.c_str(), file.index, file.pattern);
  table.faces.emplace_back(file, opened);
  if (opened == nullptr) return std::nullopt;
  return static_cast<std::uint16_t>(table.faces.size() - 1);
}

const Face* face(bool bold) { return faceAt(bold ? 1 : 0); }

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

// A part of the text Pango shapes apart: one script, one face.
struct Item {
  std::size_t begin = 0, end = 0;  // bytes
  std::uint16_t face = 0;
  hb_script_t script = HB_SCRIPT_COMMON;
};

// A text that passed the checks, ready to shape in parts.
struct Shaper {
  std::vector<Item> items;
  std::vector<std::pair<std::uint16_t, std::unique_ptr<hb_font_t, FontDeleter>>> fonts;
  hb_language_t language = nullptr;
  int scale = 0;
  bool bold = false;
  // A text of several items: each item's baseline for the baseline of
  // each item's script, worked out once (HarfBuzz takes a thousand
  // instructions or more for one) rather than for each line wrapping
  // tries.
  struct Baseline {
    std::size_t item;
    hb_ot_layout_baseline_tag_t tag;
    hb_position_t position;
  };
  std::vector<Baseline> baselines;

  void placeBaselines() {
    if (items.size() < 2) return;
    std::vector<hb_ot_layout_baseline_tag_t> tags;
    for (const Item& item : items) {
      const hb_ot_layout_baseline_tag_t tag = hb_ot_layout_get_horizontal_baseline_tag_for_script(item.script);
      if (std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(tag);
    }
    for (std::size_t n = 0; n < items.size(); ++n) {
      hb_tag_t scriptTags[HB_OT_MAX_TAGS_PER_SCRIPT], languageTags[HB_OT_MAX_TAGS_PER_LANGUAGE];
      unsigned scriptCount = HB_OT_MAX_TAGS_PER_SCRIPT, languageCount = HB_OT_MAX_TAGS_PER_LANGUAGE;
      hb_ot_tags_from_script_and_language(items[n].script, language, &scriptCount, scriptTags, &languageCount,
                                          languageTags);
      const hb_tag_t scriptTag = scriptCount > 0 ? scriptTags[scriptCount - 1] : HB_OT_TAG_DEFAULT_SCRIPT;
      const hb_tag_t languageTag = languageCount > 0 ? languageTags[languageCount - 1] : HB_OT_TAG_DEFAULT_LANGUAGE;
      for (const hb_ot_layout_baseline_tag_t tag : tags) {
        hb_position_t position = 0;
        hb_ot_layout_get_baseline_with_fallback(fontOf(items[n].face), tag, HB_DIRECTION_LTR, scriptTag, languageTag,
                                                &position);
        baselines.push_back(Baseline{n, tag, position});
      }
    }
  }

  hb_position_t baselineOf(std::size_t item, hb_ot_layout_baseline_tag_t tag) const {
    for (const Baseline& baseline : baselines)
      if (baseline.item == item && baseline.tag == tag) return baseline.position;
    return 0;
  }

  hb_font_t* fontOf(std::uint16_t id) const {
    for (const auto& [face, font] : fonts)
      if (face == id) return font.get();
    return nullptr;
  }

  bool addFont(std::uint16_t id) {
    if (fontOf(id) != nullptr) return true;
    const Face* opened = faceAt(id);
    if (opened == nullptr) return false;
    std::unique_ptr<hb_font_t, FontDeleter> font(hb_font_create(opened->hb));
    hb_font_set_scale(font.get(), scale, scale);
    fonts.emplace_back(id, std::move(font));
    return true;
  }

  // The text from `begin` to `end` (bytes) shaped as Pango shapes its
  // items, each item's part apart, the rest of the text its context; the
  // line as high as its tallest face.
  // With `advances`, also each glyph's cluster (a byte offset) and
  // rounded advance, in order.
  Line line(std::string_view text, std::size_t begin, std::size_t end,
            std::vector<std::pair<std::size_t, int>>* advances = nullptr) const {
    Line line;
    line.bold = bold;
    line.pointSize = static_cast<double>(scale) / unitsPerPoint;
    hb_ot_layout_baseline_tag_t baselineTag{};
    hb_position_t baseline = 0;
    bool first = true;
    std::uint16_t run = 0;
    for (std::size_t n = 0; n < items.size(); ++n) {
      const Item& item = items[n];
      const std::size_t from = std::max(begin, item.begin), to = std::min(end, item.end);
      if (from >= to) continue;
      hb_font_t* font = fontOf(item.face);
      // Pango aligns each run of a line to the baseline its first run's
      // script uses (the ideographic one after Han), as each font places it.
      // A text of one item has nothing to align.
      hb_position_t runBaseline = 0;
      if (items.size() > 1) {
        if (first) baselineTag = hb_ot_layout_get_horizontal_baseline_tag_for_script(item.script);
        runBaseline = baselineOf(n, baselineTag);
      }
      if (first) baseline = runBaseline;
      first = false;
      ++run;
      const int rise = static_cast<int>(runBaseline - baseline);
      std::unique_ptr<hb_buffer_t, BufferDeleter> buffer(hb_buffer_create());
      hb_buffer_add_utf8(buffer.get(), text.data(), static_cast<int>(text.size()), static_cast<unsigned>(from),
                         static_cast<int>(to - from));
      hb_buffer_set_direction(buffer.get(), HB_DIRECTION_LTR);
      hb_buffer_set_script(buffer.get(), item.script);
      hb_buffer_set_language(buffer.get(), language);
      int flags = 0;
      if (from == 0) flags |= HB_BUFFER_FLAG_BOT;
      if (to == text.size()) flags |= HB_BUFFER_FLAG_EOT;
      hb_buffer_set_flags(buffer.get(), static_cast<hb_buffer_flags_t>(flags));
      hb_shape(font, buffer.get(), nullptr, 0);

      unsigned count = 0;
      const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
      const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
      line.glyphs.reserve(line.glyphs.size() + count);
      for (unsigned i = 0; i < count; ++i) {
        line.glyphs.push_back(Glyph{infos[i].codepoint, line.width + roundedToPoints(positions[i].x_offset),
                                    roundedToPoints(-positions[i].y_offset) + rise, item.face, run});
        line.width += roundedToPoints(positions[i].x_advance);
        if (advances != nullptr) advances->emplace_back(infos[i].cluster, roundedToPoints(positions[i].x_advance));
      }
      hb_font_extents_t extents{};
      hb_font_get_h_extents(font, &extents);
      // A run moved off the line's baseline moves its extents alike.
      line.ascent = std::max(line.ascent, static_cast<int>(extents.ascender) - rise);
      line.descent = std::max(line.descent, static_cast<int>(-extents.descender) + rise);
    }
    return line;
  }
};

// The characters a text with characters the system face lacks may hold on
// this way: ASCII, Latin letters without marks, and Han, Hiragana,
// Katakana and Hangul with their common punctuation, whose scripts and
// faces Pango's itemisation gives as below. Brackets other than ASCII's,
// marks and other scripts take Pango.
constexpr Range fallbackRanges[] = {
    {0x0020, 0x007E},  // ASCII without controls
    {0x00C0, 0x00FF},  // Latin-1 letters (and × ÷)
    {0x0100, 0x024F},  // Latin Extended-A and -B
    {0x3001, 0x3007},  // 、。〃〄々〆〇
    {0x3041, 0x3096},  // Hiragana
    {0x309D, 0x309F},  // Hiragana iteration marks
    {0x30A1, 0x30FA},  // Katakana
    {0x30FC, 0x30FF},  // ー and Katakana iteration marks (not ・, which other fonts hold and Pango places otherwise)
    {0x3131, 0x318E},  // Hangul compatibility jamo
    {0x3400, 0x4DBF},  // CJK extension A
    {0x4E00, 0x9FFF},  // CJK unified ideographs
    {0xAC00, 0xD7A3},  // Hangul syllables
};

bool fallbackPlain(char32_t scalar) {
  for (const Range& range : fallbackRanges)
    if (scalar >= range.first && scalar <= range.last) return true;
  return false;
}

// Pango's paired punctuation among the characters above: an opening one
// takes the script of the run it is in, its closing one that script too.
int pairIndex(char32_t scalar) {
  switch (scalar) {
    case '(': return 0;
    case ')': return 1;
    case '<': return 2;
    case '>': return 3;
    case '[': return 4;
    case ']': return 5;
    case '{': return 6;
    case '}': return 7;
    default: return -1;
  }
}

bool realScript(hb_script_t script) {
  return script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED && script != HB_SCRIPT_UNKNOWN;
}

// The script of each scalar as Pango's script iterator runs them: common
// characters take the script of their run (at the start, of the first real
// script after them), a closing bracket that of its opening one.
std::optional<std::vector<hb_script_t>> scriptRuns(const std::vector<char32_t>& scalars) {
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  struct Paren {
    int pair;
    hb_script_t script;
  };
  std::vector<Paren> stack;
  constexpr std::size_t mostParens = 64;  // Pango's stack holds 128
  std::vector<hb_script_t> scripts(scalars.size(), HB_SCRIPT_COMMON);
  std::size_t at = 0;
  while (at < scalars.size()) {
    const std::size_t runStart = at;
    hb_script_t runScript = HB_SCRIPT_COMMON;
    std::ptrdiff_t startSp = static_cast<std::ptrdiff_t>(stack.size()) - 1;
    for (; at < scalars.size(); ++at) {
      hb_script_t script = hb_unicode_script(unicode, scalars[at]);
      const int pair = pairIndex(scalars[at]);
      if (pair >= 0) {
        if (pair % 2 == 0) {
          if (stack.size() >= mostParens) return std::nullopt;
          stack.push_back(Paren{pair, runScript});
        } else if (!stack.empty()) {
          while (!stack.empty() && stack.back().pair != (pair & ~1)) stack.pop_back();
          startSp = std::min(startSp, static_cast<std::ptrdiff_t>(stack.size()) - 1);
          if (!stack.empty()) script = stack.back().script;
        }
      }
      if (!realScript(runScript) || !realScript(script) || runScript == script) {
        if (!realScript(runScript) && realScript(script)) {
          runScript = script;
          while (startSp < static_cast<std::ptrdiff_t>(stack.size()) - 1) stack[++startSp].script = runScript;
        }
        if (pair >= 0 && pair % 2 == 1 && !stack.empty()) {
          stack.pop_back();
          startSp = std::min(startSp, static_cast<std::ptrdiff_t>(stack.size()) - 1);
        }
      } else {
        break;
      }
    }
    for (std::size_t i = runStart; i < at; ++i) scripts[i] = runScript;
  }
  return scripts;
}

bool isLatinOrCjk(hb_script_t script) {
  switch (script) {
    case HB_SCRIPT_COMMON:
    case HB_SCRIPT_LATIN:
    case HB_SCRIPT_HAN:
    case HB_SCRIPT_HIRAGANA:
    case HB_SCRIPT_KATAKANA:
    case HB_SCRIPT_HANGUL: return true;
    default: return false;
  }
}

// The items of a text with characters the system face lacks, as Pango
// itemises it: a new item at each script run and each change of face, the
// face of each character the first of fontconfig's list that holds it,
// except a space, which goes with the character after it in its run (the
// last spaces of a run with the character before them).
std::optional<std::vector<Item>> fallbackItems(std::string_view text, const std::vector<char32_t>& scalars,
                                               const std::vector<std::size_t>& offsets, bool bold, int scale) {
  for (const char32_t scalar : scalars)
    if (!fallbackPlain(scalar)) return std::nullopt;
  const auto scripts = scriptRuns(scalars);
  if (!scripts) return std::nullopt;
  for (const hb_script_t script : *scripts)
    if (!isLatinOrCjk(script)) return std::nullopt;
  const auto files = fallbackfaces::facesOf(scalars, bold, scale);
  if (!files) return std::nullopt;
  std::vector<std::optional<std::uint16_t>> faces(scalars.size());
  std::uint16_t spaceFace = 0;
  for (std::size_t i = 0; i < scalars.size(); ++i) {
    const auto id = faceId((*files)[i]);
    if (!id) return std::nullopt;
    if (scalars[i] != ' ')
      faces[i] = id;
    else
      spaceFace = *id;
  }
  std::vector<Item> items;
  for (std::size_t i = 0; i < scalars.size();) {
    std::size_t runEnd = i;
    while (runEnd < scalars.size() && (*scripts)[runEnd] == (*scripts)[i]) ++runEnd;
    // A space takes its own face (the first that holds it) beside a
    // character of that face in its run, else the face of the character
    // before it in its run, first in its run the face after it.
    std::vector<std::optional<std::uint16_t>> own(faces.begin() + static_cast<std::ptrdiff_t>(i),
                                                  faces.begin() + static_cast<std::ptrdiff_t>(runEnd));
    std::vector<std::optional<std::uint16_t>> after(runEnd - i), previous(runEnd - i);
    for (std::size_t k = runEnd, seen = 0; k-- > i;) {
      (void)seen;
      after[k - i] =
          k + 1 < runEnd ? (own[k + 1 - i] && scalars[k + 1] != ' ' ? own[k + 1 - i] : after[k + 1 - i]) : std::nullopt;
    }
    for (std::size_t k = i; k < runEnd; ++k)
      previous[k - i] = k > i ? (scalars[k - 1] != ' ' ? own[k - 1 - i] : previous[k - 1 - i]) : std::nullopt;
    for (std::size_t k = i; k < runEnd; ++k) {
      if (scalars[k] != ' ') continue;
      const std::uint16_t self = spaceFace;
      if ((previous[k - i] && *previous[k - i] == self) || (after[k - i] && *after[k - i] == self))
        faces[k] = self;
      else
        faces[k] = previous[k - i] ? previous[k - i] : after[k - i];
    }
    std::optional<std::uint16_t> before;
    for (std::size_t k = i; k < runEnd; ++k) {
      if (!faces[k]) faces[k] = before;
      if (!faces[k]) return std::nullopt;  // a run of spaces alone
      before = faces[k];
      if (k == i || *faces[k] != items.back().face) items.push_back(Item{offsets[k], 0, *faces[k], (*scripts)[i]});
    }
    i = runEnd;
  }
  for (std::size_t n = 0; n < items.size(); ++n) items[n].end = n + 1 < items.size() ? items[n + 1].begin : text.size();
  return items;
}

// The shaper for a text the face draws by itself, as shape() describes, or
// one of the system family that falls back to other faces as Pango's
// itemisation does.
std::optional<Shaper> shaperFor(std::string_view text, const Font& font) {
  const char* language = unsetLocaleLanguage();
  if (!enabled || language == nullptr || font.family != fonts::systemFamily() || !(font.pointSize > 0) ||
      font.pointSize > 1 << 20 || text.size() > 1 << 20)
    return std::nullopt;
  const Face* system = face(font.bold);
  if (system == nullptr) return std::nullopt;

  Shaper shaper;
  shaper.bold = font.bold;
  // The size as Pango keeps it, a whole number of layout units.
  shaper.scale = static_cast<int>(font.pointSize * unitsPerPoint);
  shaper.language = hb_language_from_string(language, -1);
  const std::uint16_t systemId = font.bold ? 1 : 0;
  if (!shaper.addFont(systemId)) return std::nullopt;

  std::unique_ptr<hb_buffer_t, BufferDeleter> buffer(hb_buffer_create());
  hb_buffer_add_utf8(buffer.get(), text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
  unsigned count = 0;
  const hb_glyph_info_t* scalars = hb_buffer_get_glyph_infos(buffer.get(), &count);
  bool systemOnly = true;
  for (unsigned i = 0; i < count && systemOnly; ++i) {
    hb_codepoint_t glyph = 0;
    // Ill-formed UTF-8 came in as U+FFFD, which is not plain.
    if (!plain(scalars[i].codepoint) ||
        !hb_font_get_nominal_glyph(shaper.fontOf(systemId), scalars[i].codepoint, &glyph) || glyph == 0)
      systemOnly = false;
  }
  if (systemOnly) {
    const std::optional<hb_script_t> script = singleScript(buffer.get());
    if (!script) return std::nullopt;
    shaper.items.push_back(Item{0, text.size(), systemId, *script});
    return shaper;
  }
  if (!unicode::isValidUTF8(text)) return std::nullopt;
  std::vector<char32_t> all;
  std::vector<std::size_t> offsets;
  all.reserve(count);
  offsets.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    all.push_back(scalars[i].codepoint);
    offsets.push_back(scalars[i].cluster);
  }
  auto items = fallbackItems(text, all, offsets, font.bold, shaper.scale);
  if (!items) return std::nullopt;
  for (const Item& item : *items)
    if (!shaper.addFont(item.face)) return std::nullopt;
  shaper.items = std::move(*items);
  shaper.placeBaselines();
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

struct ShapedText::State {
  std::string_view text;
  Shaper shaper;
  Line whole;
  std::vector<std::pair<std::size_t, int>> advances;  // of the whole text's glyphs
};

ShapedText::ShapedText(std::unique_ptr<State> state) : state_(std::move(state)) {}
ShapedText::ShapedText(ShapedText&&) noexcept = default;
ShapedText& ShapedText::operator=(ShapedText&&) noexcept = default;
ShapedText::~ShapedText() = default;

std::optional<ShapedText> ShapedText::of(std::string_view text, const Font& font) {
  std::optional<Shaper> shaper = shaperFor(text, font);
  if (!shaper) return std::nullopt;
  auto state = std::make_unique<State>();
  state->text = text;
  state->shaper = std::move(*shaper);
  state->whole = state->shaper.line(text, 0, text.size(), &state->advances);
  return ShapedText(std::move(state));
}

const Line& ShapedText::whole() const { return state_->whole; }

std::optional<Line> shape(std::string_view text, const Font& font) {
  std::optional<ShapedText> shaped = ShapedText::of(text, font);
  if (!shaped) return std::nullopt;
  return shaped->whole();
}

std::optional<std::vector<Line>> wrap(std::string_view text, const Font& font, int width, std::size_t mostLines) {
  if (text.size() > mostWrappedBytes) return std::nullopt;
  const std::optional<ShapedText> shaped = ShapedText::of(text, font);
  if (!shaped) return std::nullopt;
  return shaped->wrap(width, mostLines);
}

std::optional<std::vector<Line>> ShapedText::wrap(int width, std::size_t mostLines) const {
  const std::string_view text = state_->text;
  const Shaper& shaper = state_->shaper;
  if (text.size() > mostWrappedBytes) return std::nullopt;
  const std::optional<std::vector<std::size_t>> lineBreaks = lineBreaksOf(text);
  if (!lineBreaks) return std::nullopt;
  // Byte offsets that begin a grapheme cluster or a possible line.
  std::vector<bool> clusterStart(text.size() + 1, false), lineStart(text.size() + 1, false);
  for (const std::string_view cluster : unicode::graphemeClusters(text))
    clusterStart[static_cast<std::size_t>(cluster.data() - text.data())] = true;
  for (const std::size_t at : *lineBreaks) lineStart[at] = true;
  clusterStart[text.size()] = true;  // the end of the last cluster
  // The width of the whole text's glyphs before each byte offset: a part's
  // share of the whole, which its own shaping differs from only at its two
  // ends (a kerning pair, a ligature cut there), each by less than an em.
  std::vector<int> before(text.size() + 1, 0);
  for (const auto& [cluster, advance] : state_->advances)
    if (cluster < text.size()) before[cluster + 1] += advance;
  for (std::size_t at = 1; at <= text.size(); ++at) before[at] += before[at - 1];
  const int slack = shaper.scale;
  // A line is measured without the one space it may end in, which it
  // shows as nothing.
  const auto trimmed = [&](std::size_t begin, std::size_t end) {
    return end > begin && text[end - 1] == ' ' ? end - 1 : end;
  };
  const auto widthOf = [&](std::size_t begin, std::size_t end) {
    return shaper.line(text, begin, trimmed(begin, end)).width;
  };
  const auto estimate = [&](std::size_t begin, std::size_t end) { return before[trimmed(begin, end)] - before[begin]; };
  // Whether the part fits, shaped anew only where its share of the whole
  // leaves it in doubt: each line Pango tries is shaped anew.
  const auto fits = [&](std::size_t begin, std::size_t end) {
    const int share = estimate(begin, end);
    if (share + slack <= width) return true;
    if (share - slack > width) return false;
    return widthOf(begin, end) <= width;
  };
  std::vector<Line> lines;
  std::vector<std::size_t> places;
  for (std::size_t begin = 0; begin < text.size() && lines.size() < mostLines;) {
    std::size_t end = 0;
    if (fits(begin, text.size())) {
      end = text.size();
    } else {
      // The last line break that fits, else the last place between
      // grapheme clusters that fits, else one cluster. Past the places
      // whose share is over the width by more than the slack none fits,
      // so a line costs what its width holds, not the text; from there
      // down to the first line break that fits.
      places.clear();
      for (std::size_t at = begin + 1; at < text.size(); ++at) {
        if (!clusterStart[at]) continue;
        if (estimate(begin, at) - slack > width) break;
        places.push_back(at);
      }
      std::size_t wordBreak = 0, characterBreak = 0;
      for (auto place = places.rbegin(); place != places.rend() && wordBreak == 0; ++place) {
        if (!fits(begin, *place)) continue;
        if (characterBreak == 0) characterBreak = *place;
        if (lineStart[*place]) wordBreak = *place;
      }
      // A word broken between its characters, or a cluster wider than the
      // line, in a text of two faces: Pango's lines differ there (a pixel
      // off in the parity tests); Pango takes the text.
      if (wordBreak == 0 && shaper.fonts.size() > 1) return std::nullopt;
      end = wordBreak != 0 ? wordBreak : characterBreak;
      if (end == 0) {
        end = begin + 1;
        while (!clusterStart[end]) ++end;
      }
    }
    Line line = shaper.line(text, begin, end);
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
  if (line.glyphs.empty()) return;
  cairo_matrix_t fontMatrix, ctm;
  cairo_matrix_init_scale(&fontMatrix, line.pointSize, line.pointSize);
  cairo_get_matrix(cr, &ctm);
  const textrendering::FontOptions options = textrendering::fontOptions();
  std::vector<cairo_glyph_t> glyphs;
  glyphs.reserve(line.glyphs.size());
  // Each run's glyphs shown together and apart from the next run's, as
  // Pango's renderer shows them (glyphs that overlap blend otherwise).
  for (std::size_t first = 0; first < line.glyphs.size();) {
    std::size_t last = first;
    while (last < line.glyphs.size() && line.glyphs[last].run == line.glyphs[first].run) ++last;
    const Face* shown = faceAt(line.glyphs[first].face);
    if (shown != nullptr) {
      glyphs.clear();
      for (std::size_t i = first; i < last; ++i) {
        const Glyph& glyph = line.glyphs[i];
        glyphs.push_back(
            cairo_glyph_t{glyph.index, x + static_cast<double>(glyph.x) / unitsPerPoint,
                          glyph.y != 0 ? baseline + static_cast<double>(glyph.y) / unitsPerPoint : baseline});
      }
      cairo_scaled_font_t* font = cairo_scaled_font_create(shown->cairo, &fontMatrix, &ctm, options.get());
      cairo_set_scaled_font(cr, font);
      cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
      cairo_scaled_font_destroy(font);
    }
    first = last;
  }
}

}  // namespace vantel::platform::directtext
