// Little CMS, loaded on its first call. Drawing needs it, and so do Lab
// colours and embedded ICC profiles, but most runs of the command line do
// not, and linked it costs every process about 0.15 ms at start. So the
// platform does not link it: the colour spaces' calls land on these
// definitions, which load the library once and call it. A function the
// colour code starts to call needs its line here; the link fails until it
// has one.
#include <lcms2.h>

#include "vantel/platform/foundation/internal/loaded_library.hpp"

namespace {

void* liblcms2() {
  static void* const library = vantel::platform::loaded::open(VANTEL_LIBLCMS2_SONAME);
  return library;
}

}  // namespace

extern "C" {

cmsToneCurve* cmsBuildGamma(cmsContext context, cmsFloat64Number gamma) {
  VANTEL_LOADED(liblcms2, cmsBuildGamma);
  return loaded(context, gamma);
}

cmsToneCurve* cmsBuildParametricToneCurve(cmsContext context, cmsInt32Number type,
                                          const cmsFloat64Number parameters[]) {
  VANTEL_LOADED(liblcms2, cmsBuildParametricToneCurve);
  return loaded(context, type, parameters);
}

cmsBool cmsCloseProfile(cmsHPROFILE profile) {
  VANTEL_LOADED(liblcms2, cmsCloseProfile);
  return loaded(profile);
}

cmsHPROFILE cmsCreateGrayProfile(const cmsCIExyY* whitePoint, const cmsToneCurve* transferFunction) {
  VANTEL_LOADED(liblcms2, cmsCreateGrayProfile);
  return loaded(whitePoint, transferFunction);
}

cmsHPROFILE cmsCreateLab4Profile(const cmsCIExyY* whitePoint) {
  VANTEL_LOADED(liblcms2, cmsCreateLab4Profile);
  return loaded(whitePoint);
}

cmsHPROFILE cmsCreateRGBProfile(const cmsCIExyY* whitePoint, const cmsCIExyYTRIPLE* primaries,
                                cmsToneCurve* const transferFunction[3]) {
  VANTEL_LOADED(liblcms2, cmsCreateRGBProfile);
  return loaded(whitePoint, primaries, transferFunction);
}

cmsHTRANSFORM cmsCreateTransform(cmsHPROFILE input, cmsUInt32Number inputFormat, cmsHPROFILE output,
                                 cmsUInt32Number outputFormat, cmsUInt32Number intent, cmsUInt32Number flags) {
  VANTEL_LOADED(liblcms2, cmsCreateTransform);
  return loaded(input, inputFormat, output, outputFormat, intent, flags);
}

const cmsCIExyY* cmsD50_xyY() {
  VANTEL_LOADED(liblcms2, cmsD50_xyY);
  return loaded();
}

void cmsDeleteTransform(cmsHTRANSFORM transform) {
  VANTEL_LOADED(liblcms2, cmsDeleteTransform);
  loaded(transform);
}

void cmsDoTransform(cmsHTRANSFORM transform, const void* input, void* output, cmsUInt32Number size) {
  VANTEL_LOADED(liblcms2, cmsDoTransform);
  loaded(transform, input, output, size);
}

void cmsFreeToneCurve(cmsToneCurve* curve) {
  VANTEL_LOADED(liblcms2, cmsFreeToneCurve);
  loaded(curve);
}

cmsColorSpaceSignature cmsGetColorSpace(cmsHPROFILE profile) {
  VANTEL_LOADED(liblcms2, cmsGetColorSpace);
  return loaded(profile);
}

cmsHPROFILE cmsOpenProfileFromMem(const void* memory, cmsUInt32Number size) {
  VANTEL_LOADED(liblcms2, cmsOpenProfileFromMem);
  return loaded(memory, size);
}

}  // extern "C"
