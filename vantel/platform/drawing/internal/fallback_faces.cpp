#include "vantel/platform/drawing/internal/fallback_faces.hpp"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>

#include "vantel/platform/drawing/internal/system_face.hpp"
#include "vantel/platform/drawing/internal/text_rendering.hpp"

namespace vantel::platform::fallbackfaces {
namespace {

FcConfig* configuration() {
  static FcConfig* const config = []() -> FcConfig* {
    FcConfig* made = FcConfigCreate();
    if (made == nullptr) return nullptr;
    FcConfigSetRescanInterval(made, 0);
    if (FcConfigParseAndLoadFromMemory(made, reinterpret_cast<const FcChar8*>(fonts::fallbackText), FcFalse) !=
            FcTrue ||
        FcConfigBuildFonts(made) != FcTrue) {
      FcConfigDestroy(made);
      return nullptr;
    }
    return made;
  }();
  return config;
}

struct PatternDestroy {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct FontSetDestroy {
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDestroy>;

// A font of the sorted list; prepared as Pango would use it, with whether
// it is drawn plainly, when a character is first drawn in it.
struct Candidate {
  FcPattern* sorted = nullptr;
  const FcCharSet* charSet = nullptr;
  bool prepared = false;
  FaceFile face;
  bool plain = false;
};

// The fonts Pango's fontset tries in order: fontconfig's match first, then
// the sorted list after its first (which is that match), from the fonts
// HarfBuzz can shape (sfnt: TrueType and CFF). Sorting every font costs
// more than the rest of a picture once many fonts are installed, so the
// characters most texts fall back for (Han, kana, Hangul) look among the
// fonts that hold any of them alone, sorted alike: the first of those that
// holds a character is the first of all that does, as the sort ranks a
// font by the pattern alone and keeps equal ones in the fonts' order. Any
// other character looks in the list of all, sorted when first needed.
struct Candidates {
  std::unique_ptr<FcFontSet, FontSetDestroy> sorted;
  std::vector<Candidate> fonts;  // the match, then the sorted fonts after it
  bool made = false;
  bool usable = false;
};

struct Fontset {
  Pattern pattern;
  std::unique_ptr<FcFontSet, FontSetDestroy> shapeable;  // every sfnt font, picked out when needed
  Candidate match;
  Candidates eastAsian;  // the fonts with a character of eastAsianRanges
  Candidates all;
  std::vector<Pattern> prepared;  // the candidates' patterns
  bool usable = false;
};

struct Range {
  FcChar32 first, last;
};
// Whole blocks: CJK symbols and punctuation, kana, Hangul compatibility
// jamo, CJK extension A and unified ideographs, Hangul syllables.
constexpr Range eastAsianRanges[] = {
    {0x3000, 0x30FF}, {0x3130, 0x318F}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xAC00, 0xD7AF},
};

bool eastAsian(char32_t scalar) {
  for (const Range& range : eastAsianRanges)
    if (scalar >= range.first && scalar <= range.last) return true;
  return false;
}

// Whether a font holds a character of eastAsianRanges, read page by page
// (256 characters a page) from the first page at or after the ranges' start,
// which fontconfig finds by a binary search, so a font costs its pages in
// the ranges, not the ranges nor the pages outside them.
bool holdsEastAsian(const FcCharSet* charSet) {
  FcChar32 map[FC_CHARSET_MAP_SIZE];
  FcChar32 next = eastAsianRanges[0].first & ~FcChar32{0xFF};
  for (FcChar32 base = FcCharSetNextPage(charSet, map, &next); base != FC_CHARSET_DONE;
       base = FcCharSetNextPage(charSet, map, &next)) {
    if (base > eastAsianRanges[std::size(eastAsianRanges) - 1].last) return false;
    for (const Range& range : eastAsianRanges) {
      if (range.last < base || range.first > base + 255) continue;
      const FcChar32 from = std::max(range.first, base) - base, to = std::min(range.last, base + 255) - base;
      for (FcChar32 word = from / 32; word <= to / 32; ++word) {
        FcChar32 mask = ~FcChar32{0};
        if (word == from / 32) mask &= ~FcChar32{0} << (from % 32);
        if (word == to / 32) mask &= ~FcChar32{0} >> (31 - to % 32);
        if ((map[word] & mask) != 0) return true;
      }
    }
    // Pages between the ranges are not read: the next page is the first at
    // or after the start of the next range it may be in.
    for (const Range& range : eastAsianRanges)
      if (range.last >= next) {
        next = std::max(next, range.first & ~FcChar32{0xFF});
        break;
      }
  }
  return false;
}

bool sfnt(FcPattern* font) {
  FcChar8* format = nullptr;
  FcChar8* file = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return false;
  if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch) return false;
  const char* name = reinterpret_cast<const char*>(format);
  return strcasecmp(name, "TrueType") == 0 || strcasecmp(name, "CFF") == 0;
}

Candidate candidateOf(FcPattern* prepared) {
  Candidate candidate;
  FcChar8* file = nullptr;
  int index = 0;
  FcBool outline = FcFalse, embolden = FcFalse, variable = FcFalse;
  FcMatrix* matrix = nullptr;
  if (FcPatternGetString(prepared, FC_FILE, 0, &file) != FcResultMatch ||
      FcPatternGetInteger(prepared, FC_INDEX, 0, &index) != FcResultMatch)
    return candidate;
  FcCharSet* charSet = nullptr;
  if (FcPatternGetCharSet(prepared, FC_CHARSET, 0, &charSet) != FcResultMatch) return candidate;
  candidate.face = FaceFile{reinterpret_cast<const char*>(file), index};
  candidate.charSet = charSet;
  const bool hasOutline = FcPatternGetBool(prepared, FC_OUTLINE, 0, &outline) == FcResultMatch && outline == FcTrue;
  const bool emboldened = FcPatternGetBool(prepared, FC_EMBOLDEN, 0, &embolden) == FcResultMatch && embolden == FcTrue;
  const bool isVariable = FcPatternGetBool(prepared, FC_VARIABLE, 0, &variable) == FcResultMatch && variable == FcTrue;
  const bool transformed = FcPatternGetMatrix(prepared, FC_MATRIX, 0, &matrix) == FcResultMatch &&
                           (matrix->xx != 1 || matrix->yy != 1 || matrix->xy != 0 || matrix->yx != 0);
  candidate.plain =
      hasOutline && !emboldened && !isVariable && !transformed && index >= 0 && index < 0x10000 && sfnt(prepared);
  return candidate;
}

// The pattern Pango's fontconfig font map makes for the system family at
// an absolute size of `scale` layout units, at 96 dots per inch, with the
// options of every text, substituted as it substitutes.
Pattern patternFor(bool bold, int scale) {
  constexpr double dpi = 96;
  Pattern pattern(FcPatternCreate());
  FcPatternAddInteger(pattern.get(), "pangoversion", 15012);
  FcPatternAddDouble(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddInteger(pattern.get(), FC_WIDTH, FC_WIDTH_NORMAL);
  FcPatternAddBool(pattern.get(), FC_VARIABLE, FcDontCare);
  FcPatternAddDouble(pattern.get(), FC_DPI, dpi);
  FcPatternAddDouble(pattern.get(), FC_SIZE, scale * (72. / 1024. / dpi));
  FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, scale / 1024.);
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(fonts::systemFamily()));
  FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("c"));
  FcConfigSubstitute(configuration(), pattern.get(), FcMatchPattern);
  cairo_ft_font_options_substitute(textrendering::fontOptions().get(), pattern.get());
  FcDefaultSubstitute(pattern.get());
  return pattern;
}

// The fonts of both of the configuration's sets that pass `keep`, in
// their order, referenced.
template <typename Keep>
std::unique_ptr<FcFontSet, FontSetDestroy> fontsWhere(FcConfig* config, Keep keep) {
  std::unique_ptr<FcFontSet, FontSetDestroy> kept(FcFontSetCreate());
  for (const FcSetName name : {FcSetSystem, FcSetApplication}) {
    FcFontSet* fonts = FcConfigGetFonts(config, name);
    if (fonts == nullptr) continue;
    for (int i = 0; i < fonts->nfont; ++i)
      if (keep(fonts->fonts[i])) {
        FcPatternReference(fonts->fonts[i]);
        FcFontSetAdd(kept.get(), fonts->fonts[i]);
      }
  }
  return kept;
}

// Whether fontconfig may take two family names for one: it compares them
// without spaces and case. A name with a byte past ASCII, which its case
// folding may bring to ASCII, may always be the same.
bool maySameFamily(const char* a, const char* b) {
  const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; };
  for (;; ++a, ++b) {
    while (*a == ' ') ++a;
    while (*b == ' ') ++b;
    const auto x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
    if (x >= 0x80 || y >= 0x80) return true;
    if (lower(x) != lower(y)) return false;
    if (x == 0) return true;
  }
}

// The fonts both searches start from, picked out in one pass over all fonts
// (each font's pattern is read once): those whose family may be the
// system family, and those HarfBuzz can shape that hold a character of
// eastAsianRanges, each in the fonts' order, referenced. Kept for the
// process: the configuration never changes.
struct FontScan {
  std::string family;
  std::unique_ptr<FcFontSet, FontSetDestroy> ofFamily, eastAsian;
};

// The font's first value of `object`, and an iterator on its values.
bool find(FcPattern* font, const char* object, FcPatternIter& iter, FcValue& value) {
  return FcPatternFindIter(font, &iter, object) &&
         FcPatternIterGetValue(font, &iter, 0, &value, nullptr) == FcResultMatch;
}

const FontScan& scanFonts(FcConfig* config, const char* family) {
  static FontScan scan;
  if (scan.ofFamily && scan.family == family) return scan;
  const bool eastAsianToo = !scan.eastAsian;
  scan.family = family;
  scan.ofFamily.reset(FcFontSetCreate());
  if (eastAsianToo) scan.eastAsian.reset(FcFontSetCreate());
  const auto keep = [](FcFontSet* set, FcPattern* font) {
    if (set != nullptr && FcFontSetAdd(set, font)) FcPatternReference(font);
  };
  for (const FcSetName name : {FcSetSystem, FcSetApplication}) {
    FcFontSet* fonts = FcConfigGetFonts(config, name);
    if (fonts == nullptr) continue;
    for (int i = 0; i < fonts->nfont; ++i) {
      FcPattern* font = fonts->fonts[i];
      FcPatternIter iter;
      FcValue value;
      // As FcPatternGetString reads them: the names up to the first that is
      // not a string.
      if (find(font, FC_FAMILY, iter, value)) {
        for (int n = 1; value.type == FcTypeString; ++n) {
          if (maySameFamily(family, reinterpret_cast<const char*>(value.u.s))) {
            keep(scan.ofFamily.get(), font);
            break;
          }
          if (FcPatternIterGetValue(font, &iter, n, &value, nullptr) != FcResultMatch) break;
        }
      }
      if (eastAsianToo && find(font, FC_CHARSET, iter, value) && value.type == FcTypeCharSet &&
          holdsEastAsian(value.u.c) && sfnt(font))
        keep(scan.eastAsian.get(), font);
    }
  }
  return scan;
}

// The fonts among which the match is, when they can be told without
// scoring every font: fontconfig ranks fonts first by file, format,
// variable, scalable, colour, foundry and character set, then by the
// families bound strongly. A pattern without the first (variable as "do
// not care" ranks all alike) whose first family is bound strongly ranks
// every font of that family before every other, so when one is installed
// the match is the first best of them, in the fonts' order as fontconfig
// keeps it. Nothing otherwise.
FcFontSet* matchCandidates(FcConfig* config, FcPattern* pattern) {
  FcValue value;
  for (const char* object : {FC_FILE, FC_FONTFORMAT, FC_SCALABLE, FC_COLOR, FC_FOUNDRY, FC_CHARSET})
    if (FcPatternGet(pattern, object, 0, &value) != FcResultNoMatch) return nullptr;
  const FcResult variable = FcPatternGet(pattern, FC_VARIABLE, 0, &value);
  if (variable != FcResultNoMatch &&
      (variable != FcResultMatch || value.type != FcTypeBool || value.u.b != FcDontCare ||
       FcPatternGet(pattern, FC_VARIABLE, 1, &value) != FcResultNoId))
    return nullptr;
  FcValueBinding binding = FcValueBindingWeak;
  if (FcPatternGetWithBinding(pattern, FC_FAMILY, 0, &value, &binding) != FcResultMatch || value.type != FcTypeString ||
      binding != FcValueBindingStrong)
    return nullptr;
  FcFontSet* fonts = scanFonts(config, reinterpret_cast<const char*>(value.u.s)).ofFamily.get();
  return fonts != nullptr && fonts->nfont != 0 ? fonts : nullptr;
}

Fontset makeFontset(bool bold, int scale) {
  Fontset set;
  FcConfig* config = configuration();
  if (config == nullptr) return set;
  set.pattern = patternFor(bold, scale);
  // The match among all fonts is the match among the sfnt ones when it is
  // one, without a pass over all to pick those out.
  FcFontSet* sets[2] = {FcConfigGetFonts(config, FcSetSystem), FcConfigGetFonts(config, FcSetApplication)};
  int count = 0;
  for (FcFontSet* fonts : sets)
    if (fonts != nullptr) sets[count++] = fonts;
  if (FcFontSet* family = matchCandidates(config, set.pattern.get())) {
    sets[0] = family;
    count = 1;
  }
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontSetMatch(config, sets, count, set.pattern.get(), &result));
  if (match && !sfnt(match.get())) {
    set.shapeable = fontsWhere(config, sfnt);
    sets[0] = set.shapeable.get();
    match.reset(FcFontSetMatch(config, sets, 1, set.pattern.get(), &result));
  }
  if (!match) return set;
  set.match = candidateOf(match.get());
  set.match.prepared = true;
  set.match.face.pattern = match.get();
  set.prepared.push_back(std::move(match));
  set.usable = true;
  return set;
}

// The candidates from `fonts`, sorted for the pattern: the match first,
// which must be the first sorted font, then the sorted fonts after it.
// Untrimmed: the first font that holds a character is the same in Pango's
// trimmed list (a font trimmed adds no character), and trimming costs a
// union of character sets per font.
void makeCandidates(Fontset& set, Candidates& candidates, FcFontSet* fonts, bool matchFirst) {
  candidates.made = true;
  FcFontSet* sets[1] = {fonts};
  FcResult result = FcResultNoMatch;
  candidates.sorted.reset(FcFontSetSort(configuration(), sets, 1, set.pattern.get(), FcFalse, nullptr, &result));
  if (!candidates.sorted) return;
  if (matchFirst) {
    // The match stands for the first sorted font; they must agree.
    FcChar8* file = nullptr;
    int index = 0;
    if (candidates.sorted->nfont == 0 ||
        FcPatternGetString(candidates.sorted->fonts[0], FC_FILE, 0, &file) != FcResultMatch ||
        FcPatternGetInteger(candidates.sorted->fonts[0], FC_INDEX, 0, &index) != FcResultMatch ||
        set.match.face.file != reinterpret_cast<const char*>(file) || set.match.face.index != index)
      return;
  }
  candidates.fonts.push_back(set.match);
  for (int i = matchFirst ? 1 : 0; i < candidates.sorted->nfont; ++i) {
    Candidate candidate;
    candidate.sorted = candidates.sorted->fonts[i];
    FcCharSet* charSet = nullptr;
    if (FcPatternGetCharSet(candidate.sorted, FC_CHARSET, 0, &charSet) == FcResultMatch) candidate.charSet = charSet;
    candidates.fonts.push_back(std::move(candidate));
  }
  candidates.usable = true;
}

// The candidates a scalar the match lacks is looked for in.
Candidates* candidatesFor(Fontset& set, char32_t scalar) {
  if (!eastAsian(scalar)) {
    if (!set.all.made) {
      if (!set.shapeable) set.shapeable = fontsWhere(configuration(), sfnt);
      makeCandidates(set, set.all, set.shapeable.get(), true);
    }
    return set.all.usable ? &set.all : nullptr;
  }
  if (!set.eastAsian.made) {
    // The match, looked at first, may be among them too: it lacks the
    // scalars looked for, so its place does not matter.
    FcChar8* family = nullptr;
    if (FcPatternGetString(set.pattern.get(), FC_FAMILY, 0, &family) != FcResultMatch) return nullptr;
    makeCandidates(set, set.eastAsian,
                   scanFonts(configuration(), reinterpret_cast<const char*>(family)).eastAsian.get(), false);
  }
  return set.eastAsian.usable ? &set.eastAsian : nullptr;
}

}  // namespace

std::optional<std::vector<FaceFile>> facesOf(const std::vector<char32_t>& scalars, bool bold, int scale) {
  static std::mutex lock;
  static std::map<std::pair<bool, int>, Fontset> fontsets;
  const std::lock_guard<std::mutex> guard(lock);
  auto found = fontsets.find({bold, scale});
  if (found == fontsets.end()) {
    // The faces drawn keep the patterns: the sets are never dropped.
    if (fontsets.size() >= 32) return std::nullopt;
    found = fontsets.emplace(std::pair{bold, scale}, makeFontset(bold, scale)).first;
  }
  Fontset& set = found->second;
  if (!set.usable) return std::nullopt;
  std::vector<FaceFile> faces;
  faces.reserve(scalars.size());
  for (const char32_t scalar : scalars) {
    Candidate* chosen = nullptr;
    if (set.match.charSet != nullptr && FcCharSetHasChar(set.match.charSet, scalar) == FcTrue) {
      chosen = &set.match;
    } else if (Candidates* candidates = candidatesFor(set, scalar)) {
      for (Candidate& candidate : candidates->fonts)
        if (candidate.charSet != nullptr && FcCharSetHasChar(candidate.charSet, scalar) == FcTrue) {
          chosen = &candidate;
          break;
        }
    }
    if (chosen == nullptr) return std::nullopt;
    if (!chosen->prepared) {
      Pattern prepared(FcFontRenderPrepare(configuration(), set.pattern.get(), chosen->sorted));
      if (!prepared) return std::nullopt;
      const FcCharSet* charSet = chosen->charSet;
      FcPattern* sorted = chosen->sorted;
      *chosen = candidateOf(prepared.get());
      chosen->sorted = sorted;
      chosen->charSet = charSet;
      chosen->prepared = true;
      chosen->face.pattern = prepared.get();
      set.prepared.push_back(std::move(prepared));
    }
    if (!chosen->plain) return std::nullopt;
    faces.push_back(chosen->face);
  }
  return faces;
}

}  // namespace vantel::platform::fallbackfaces
