#include "vantel/platform/appkit/internal/font_setup.hpp"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <unistd.h>

namespace vantel::platform::fonts {
namespace {

// DejaVu Sans is Debian's sans-serif face. GNOME's thumbnail sandbox has no
// /etc/fonts, where fontconfig's aliases would name it, so fontconfig gets a
// small configuration from memory instead: the system's font folders, read
// through the system's own caches (the sandbox binds them read-only). The
// picture asks for DejaVu Sans by name and falls back to the other installed
// fonts only for characters it lacks, such as CJK, alike inside the sandbox
// and out.
//
// Nothing may ever be written, also when a cache is missing or stale. Then
// fontconfig scans the folder and writes the cache into the first cache
// folder that passes access(W_OK), creating or chmod-ing one if it must: as
// root that is the system's own. /dev/null comes first: it passes that test
// but holds no file, so the write fails quietly and the scan serves from
// memory, while valid caches are still read from the folder after it. (With
// no cache folder at all, fontconfig would scan every folder each time and
// print "No writable cache directories" on stderr.)
constexpr const char* configurationText = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <cachedir>/dev/null</cachedir>
  <cachedir>/var/cache/fontconfig</cachedir>
</fontconfig>
)";

constexpr const char* systemFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace

const char* systemFamily() { return configuration() != nullptr ? "DejaVu Sans" : "Sans"; }

FcConfig* configuration() {
  static FcConfig* const config = []() -> FcConfig* {
    if (::access(systemFace, R_OK) != 0) return nullptr;
    FcConfig* made = FcConfigCreate();
    if (made == nullptr) return nullptr;
    // The folders are read once; a process draws for a moment.
    FcConfigSetRescanInterval(made, 0);
    if (FcConfigParseAndLoadFromMemory(made, reinterpret_cast<const FcChar8*>(configurationText), FcFalse) != FcTrue ||
        FcConfigBuildFonts(made) != FcTrue) {
      FcConfigDestroy(made);
      return nullptr;
    }
    return made;
  }();
  return config;
}

bool coversText(std::string_view text, double pointSize) {
  PangoContext* context = pango_font_map_create_context(fontMap());
  PangoLayout* layout = pango_layout_new(context);
  g_object_unref(context);
  PangoFontDescription* description = pango_font_description_from_string(systemFamily());
  pango_font_description_set_absolute_size(description, pointSize * PANGO_SCALE);
  pango_layout_set_font_description(layout, description);
  pango_font_description_free(description);
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  const bool covered = pango_layout_get_unknown_glyphs_count(layout) == 0;
  g_object_unref(layout);
  return covered;
}

PangoFontMap* fontMap() {
  struct Holder {
    PangoFontMap* map = nullptr;
    ~Holder() {
      if (map != nullptr) g_object_unref(map);
    }
  };
  thread_local Holder holder;
  if (holder.map == nullptr) {
    holder.map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (holder.map == nullptr) holder.map = pango_cairo_font_map_new();
    if (FcConfig* config = configuration(); config != nullptr && PANGO_IS_FC_FONT_MAP(holder.map))
      pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(holder.map), config);
  }
  return holder.map;
}

}  // namespace vantel::platform::fonts
