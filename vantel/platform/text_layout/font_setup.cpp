#include "vantel/platform/text_layout/font_setup.hpp"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <atomic>
#include <cstring>

#include "vantel/platform/drawing/internal/system_face.hpp"

namespace vantel::platform::fonts {
namespace {

// fontconfig's configurations come from memory, alike inside GNOME's
// sandbox (which has no /etc/fonts) and out: the system face's two files
// first, the system's font folders for what they lack
// (docs/performance.md, "Fonts"; the second is fonts::fallbackText).

std::atomic<bool> drawingFontsOnly{false};
std::atomic<bool> facesMade{false};

struct Faces {
  FcConfig* config = nullptr;
  const FcCharSet* regular = nullptr;
  const FcCharSet* bold = nullptr;
};

const FcCharSet* charSetOf(const FcFontSet* fonts, const char* file) {
  for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
    FcChar8* path = nullptr;
    FcCharSet* charSet = nullptr;
    if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &path) == FcResultMatch &&
        std::strcmp(reinterpret_cast<const char*>(path), file) == 0 &&
        FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &charSet) == FcResultMatch)
      return charSet;
  }
  return nullptr;
}

const Faces& faces() {
  static const Faces made = []() -> Faces {
    FcConfig* config = FcConfigCreate();
    if (config == nullptr) return {};
    // Nothing to rescan: a process draws for a moment.
    FcConfigSetRescanInterval(config, 0);
    if (FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(regularFaceFile)) != FcTrue ||
        FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(boldFaceFile)) != FcTrue) {
      FcConfigDestroy(config);
      return {};
    }
    const FcFontSet* fonts = FcConfigGetFonts(config, FcSetApplication);
    Faces faces{config, charSetOf(fonts, regularFaceFile), charSetOf(fonts, boldFaceFile)};
    if (faces.regular == nullptr || faces.bold == nullptr) {
      FcConfigDestroy(config);
      return {};
    }
    if (drawingFontsOnly) FcConfigSetCurrent(config);
    facesMade = true;
    return faces;
  }();
  return made;
}

FcConfig* fallbackConfiguration() {
  static FcConfig* const config = []() -> FcConfig* {
    FcConfig* made = FcConfigCreate();
    if (made == nullptr) return nullptr;
    FcConfigSetRescanInterval(made, 0);
    if (FcConfigParseAndLoadFromMemory(made, reinterpret_cast<const FcChar8*>(fallbackText), FcFalse) != FcTrue ||
        FcConfigBuildFonts(made) != FcTrue) {
      FcConfigDestroy(made);
      return nullptr;
    }
    return made;
  }();
  return config;
}

// Whether the characters are all in the set. Text that is not valid UTF-8
// takes the fallback, as any doubt does.
bool covers(const FcCharSet* charSet, std::string_view text) {
  const char* end = text.data() + text.size();
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return false;
  for (const char* p = text.data(); p < end; p = g_utf8_next_char(p))
    if (FcCharSetHasChar(charSet, g_utf8_get_char(p)) != FcTrue) return false;
  return true;
}

PangoFontMap* makeFontMap(FcConfig* config) {
  PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
  if (map == nullptr) map = pango_cairo_font_map_new();
  if (config != nullptr && PANGO_IS_FC_FONT_MAP(map)) pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
  return map;
}

// A font map that lives as long as its thread.
struct ThreadFontMap {
  PangoFontMap* map = nullptr;
  ~ThreadFontMap() {
    if (map != nullptr) g_object_unref(map);
  }
};

}  // namespace

void useDrawingFontsOnly() {
  // Made current when it is made: until then nothing has read fontconfig's
  // files, and texts drawn without Pango never do.
  drawingFontsOnly = true;
  if (facesMade && configuration() != nullptr) FcConfigSetCurrent(configuration());
}

FcConfig* configuration() { return faces().config; }

PangoFontMap* facesFontMap() {
  thread_local ThreadFontMap faces;
  if (faces.map == nullptr) faces.map = makeFontMap(configuration());
  return faces.map;
}

PangoFontMap* fallbackFontMap() {
  thread_local ThreadFontMap fallback;
  // Without the system face, the system's own configuration, whatever it holds.
  if (fallback.map == nullptr)
    fallback.map = makeFontMap(configuration() != nullptr ? fallbackConfiguration() : nullptr);
  return fallback.map;
}

PangoFontMap* fontMap(std::string_view text, const Font& font, bool emoji) {
  const Faces& system = faces();
  if (!emoji && system.config != nullptr && font.family == systemFamily() &&
      covers(font.bold ? system.bold : system.regular, text))
    return facesFontMap();
  return fallbackFontMap();
}

bool coversText(std::string_view text, double pointSize) {
  const Font font{systemFamily(), pointSize, false};
  PangoContext* context = pango_font_map_create_context(fontMap(text, font));
  PangoLayout* layout = pango_layout_new(context);
  g_object_unref(context);
  PangoFontDescription* description = pango_font_description_from_string(font.family.c_str());
  pango_font_description_set_absolute_size(description, pointSize * PANGO_SCALE);
  pango_layout_set_font_description(layout, description);
  pango_font_description_free(description);
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  const bool covered = pango_layout_get_unknown_glyphs_count(layout) == 0;
  g_object_unref(layout);
  return covered;
}

}  // namespace vantel::platform::fonts
