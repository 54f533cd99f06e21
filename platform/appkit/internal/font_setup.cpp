#include "platform/appkit/internal/font_setup.hpp"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <unistd.h>

namespace platform::fonts {
namespace {

// DejaVu Sans is Debian's sans-serif face. GNOME's thumbnail sandbox has no
// /etc/fonts, where fontconfig's aliases would name it, so fontconfig gets a
// configuration from memory holding just these files: the same face inside
// the sandbox and out, no font scan, no cache written.
constexpr const char* fontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
};

}  // namespace

const char* systemFamily() { return configuration() != nullptr ? "DejaVu Sans" : "Sans"; }

FcConfig* configuration() {
  static FcConfig* const config = []() -> FcConfig* {
    FcConfig* made = FcConfigCreate();
    if (made == nullptr) return nullptr;
    bool added = false;
    for (const char* file : fontFiles)
      if (::access(file, R_OK) == 0)
        added = FcConfigAppFontAddFile(made, reinterpret_cast<const FcChar8*>(file)) == FcTrue || added;
    if (!added) {
      FcConfigDestroy(made);
      return nullptr;
    }
    return made;
  }();
  return config;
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

}  // namespace platform::fonts
