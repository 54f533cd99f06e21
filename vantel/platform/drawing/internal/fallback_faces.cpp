#include "vantel/platform/drawing/internal/fallback_faces.hpp"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <cstring>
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
// HarfBuzz can shape (sfnt: TrueType and CFF).
struct Fontset {
  Pattern pattern;
  std::unique_ptr<FcFontSet, FontSetDestroy> sorted;
  std::vector<Candidate> candidates;
  std::vector<Pattern> prepared;  // the candidates' patterns
  bool usable = false;
};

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

Fontset makeFontset(bool bold, int scale) {
  Fontset set;
  FcConfig* config = configuration();
  if (config == nullptr) return set;
  set.pattern = patternFor(bold, scale);
  FcFontSet* all[2] = {FcConfigGetFonts(config, FcSetSystem), FcConfigGetFonts(config, FcSetApplication)};
  std::unique_ptr<FcFontSet, FontSetDestroy> filtered[2];
  FcFontSet* sets[2];
  int count = 0;
  for (FcFontSet* fonts : all) {
    if (fonts == nullptr) continue;
    filtered[count].reset(FcFontSetCreate());
    for (int i = 0; i < fonts->nfont; ++i)
      if (sfnt(fonts->fonts[i])) {
        FcPatternReference(fonts->fonts[i]);
        FcFontSetAdd(filtered[count].get(), fonts->fonts[i]);
      }
    sets[count] = filtered[count].get();
    ++count;
  }
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontSetMatch(config, sets, count, set.pattern.get(), &result));
  // Untrimmed: the first font that holds a character is the same in
  // Pango's trimmed list (a font trimmed adds no character), and trimming
  // costs a union of character sets per font.
  set.sorted.reset(FcFontSetSort(config, sets, count, set.pattern.get(), FcFalse, nullptr, &result));
  if (!match || !set.sorted || set.sorted->nfont == 0) return set;
  Candidate first = candidateOf(match.get());
  // The match stands for the first sorted font; they must agree.
  FcChar8* file = nullptr;
  int index = 0;
  if (FcPatternGetString(set.sorted->fonts[0], FC_FILE, 0, &file) != FcResultMatch ||
      FcPatternGetInteger(set.sorted->fonts[0], FC_INDEX, 0, &index) != FcResultMatch ||
      first.face.file != reinterpret_cast<const char*>(file) || first.face.index != index)
    return set;
  first.prepared = true;
  first.face.pattern = match.get();
  set.prepared.push_back(std::move(match));
  set.candidates.push_back(std::move(first));
  for (int i = 1; i < set.sorted->nfont; ++i) {
    Candidate candidate;
    candidate.sorted = set.sorted->fonts[i];
    FcCharSet* charSet = nullptr;
    if (FcPatternGetCharSet(candidate.sorted, FC_CHARSET, 0, &charSet) == FcResultMatch) candidate.charSet = charSet;
    set.candidates.push_back(std::move(candidate));
  }
  set.usable = true;
  return set;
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
    for (Candidate& candidate : set.candidates)
      if (candidate.charSet != nullptr && FcCharSetHasChar(candidate.charSet, scalar) == FcTrue) {
        chosen = &candidate;
        break;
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
