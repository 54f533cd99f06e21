// fontconfig, for the thumbnailer's own Cairo, loaded on its first call.
// Cairo's FreeType part refers to it, but only faces made from fontconfig
// patterns call it, and the thumbnailer makes those only through Pango,
// which loads fontconfig anyway: texts drawn without Pango never need it.
// So the thumbnailer does not link it; these definitions load it once and
// call it (the same library Pango then uses). A function Cairo's archive
// starts to call needs its line here; the link fails until it has one.
// clang-format off
#include <fontconfig/fontconfig.h>
#include <fontconfig/fcfreetype.h>
// clang-format on

#include "vantel/platform/foundation/internal/loaded_library.hpp"

namespace {

void* libfontconfig() {
  static void* const library = vantel::platform::loaded::open(VANTEL_LIBFONTCONFIG_SONAME);
  return library;
}

}  // namespace

extern "C" {

FcConfig* FcConfigGetCurrent(void) {
  VANTEL_LOADED(libfontconfig, FcConfigGetCurrent);
  return loaded();
}

FcBool FcConfigSubstitute(FcConfig* config, FcPattern* p, FcMatchKind kind) {
  VANTEL_LOADED(libfontconfig, FcConfigSubstitute);
  return loaded(config, p, kind);
}

void FcDefaultSubstitute(FcPattern* pattern) {
  VANTEL_LOADED(libfontconfig, FcDefaultSubstitute);
  loaded(pattern);
}

FcPattern* FcFontMatch(FcConfig* config, FcPattern* p, FcResult* result) {
  VANTEL_LOADED(libfontconfig, FcFontMatch);
  return loaded(config, p, result);
}

FT_UInt FcFreeTypeCharIndex(FT_Face face, FcChar32 ucs4) {
  VANTEL_LOADED(libfontconfig, FcFreeTypeCharIndex);
  return loaded(face, ucs4);
}

FcBool FcInitBringUptoDate(void) {
  VANTEL_LOADED(libfontconfig, FcInitBringUptoDate);
  return loaded();
}

FcBool FcPatternAddBool(FcPattern* p, const char* object, FcBool b) {
  VANTEL_LOADED(libfontconfig, FcPatternAddBool);
  return loaded(p, object, b);
}

FcBool FcPatternAddDouble(FcPattern* p, const char* object, double d) {
  VANTEL_LOADED(libfontconfig, FcPatternAddDouble);
  return loaded(p, object, d);
}

FcBool FcPatternAddInteger(FcPattern* p, const char* object, int i) {
  VANTEL_LOADED(libfontconfig, FcPatternAddInteger);
  return loaded(p, object, i);
}

FcBool FcPatternAddString(FcPattern* p, const char* object, const FcChar8* s) {
  VANTEL_LOADED(libfontconfig, FcPatternAddString);
  return loaded(p, object, s);
}

FcPattern* FcPatternCreate(void) {
  VANTEL_LOADED(libfontconfig, FcPatternCreate);
  return loaded();
}

FcBool FcPatternDel(FcPattern* p, const char* object) {
  VANTEL_LOADED(libfontconfig, FcPatternDel);
  return loaded(p, object);
}

void FcPatternDestroy(FcPattern* p) {
  VANTEL_LOADED(libfontconfig, FcPatternDestroy);
  loaded(p);
}

FcPattern* FcPatternDuplicate(const FcPattern* p) {
  VANTEL_LOADED(libfontconfig, FcPatternDuplicate);
  return loaded(p);
}

FcResult FcPatternGet(const FcPattern* p, const char* object, int id, FcValue* v) {
  VANTEL_LOADED(libfontconfig, FcPatternGet);
  return loaded(p, object, id, v);
}

FcResult FcPatternGetBool(const FcPattern* p, const char* object, int n, FcBool* b) {
  VANTEL_LOADED(libfontconfig, FcPatternGetBool);
  return loaded(p, object, n, b);
}

FcResult FcPatternGetFTFace(const FcPattern* p, const char* object, int n, FT_Face* f) {
  VANTEL_LOADED(libfontconfig, FcPatternGetFTFace);
  return loaded(p, object, n, f);
}

FcResult FcPatternGetInteger(const FcPattern* p, const char* object, int n, int* i) {
  VANTEL_LOADED(libfontconfig, FcPatternGetInteger);
  return loaded(p, object, n, i);
}

FcResult FcPatternGetString(const FcPattern* p, const char* object, int n, FcChar8** s) {
  VANTEL_LOADED(libfontconfig, FcPatternGetString);
  return loaded(p, object, n, s);
}

}  // extern "C"
