#include "vantel/platform/window/fitted_picture.hpp"

#include <algorithm>
#include <cmath>

G_DECLARE_FINAL_TYPE(VantelFittedPicture, vantel_fitted_picture, VANTEL, FITTED_PICTURE, GObject)

struct _VantelFittedPicture {
  GObject parent_instance;
  vantel::platform::extension::window::PictureSource* source;
  vantel::platform::extension::window::ContentFit fit;
  double width;
  double height;
  GdkTexture* texture;
};

namespace {

using vantel::platform::extension::window::ContentFit;

// The picture's size in points within `width` x `height`.
graphene_size_t fittedSize(const VantelFittedPicture* self, double width, double height) {
  if (self->fit == ContentFit::fill || self->width <= 0 || self->height <= 0)
    return {static_cast<float>(width), static_cast<float>(height)};
  double factor = std::min(width / self->width, height / self->height);
  if (self->fit == ContentFit::scaleDown) factor = std::min(factor, 1.0);
  return {static_cast<float>(self->width * factor), static_cast<float>(self->height * factor)};
}

void snapshot(GdkPaintable* paintable, GdkSnapshot* snapshot, double width, double height) {
  auto* self = VANTEL_FITTED_PICTURE(paintable);
  const double scale = self->source->pictureScale();
  if (width <= 0 || height <= 0 || scale <= 0) return;
  // Whole pixels, and whole pixels from the corner: a picture at a fraction
  // of a pixel would be resampled, and blurred.
  const graphene_size_t fitted = fittedSize(self, width, height);
  const int pixelWidth = std::max(1, static_cast<int>(std::lround(fitted.width * scale)));
  const int pixelHeight = std::max(1, static_cast<int>(std::lround(fitted.height * scale)));
  const double shownWidth = pixelWidth / scale;
  const double shownHeight = pixelHeight / scale;
  if (self->texture == nullptr || gdk_texture_get_width(self->texture) != pixelWidth ||
      gdk_texture_get_height(self->texture) != pixelHeight) {
    g_clear_object(&self->texture);
    self->texture = self->source->pictureTexture(shownWidth, shownHeight);
  }
  if (self->texture == nullptr) return;
  const graphene_point_t corner{static_cast<float>(std::round((width - shownWidth) / 2 * scale) / scale),
                                static_cast<float>(std::round((height - shownHeight) / 2 * scale) / scale)};
  gtk_snapshot_save(snapshot);
  gtk_snapshot_translate(snapshot, &corner);
  gdk_paintable_snapshot(GDK_PAINTABLE(self->texture), snapshot, shownWidth, shownHeight);
  gtk_snapshot_restore(snapshot);
}

int intrinsicWidth(GdkPaintable* paintable) {
  return static_cast<int>(std::lround(VANTEL_FITTED_PICTURE(paintable)->width));
}

int intrinsicHeight(GdkPaintable* paintable) {
  return static_cast<int>(std::lround(VANTEL_FITTED_PICTURE(paintable)->height));
}

double intrinsicAspectRatio(GdkPaintable* paintable) {
  auto* self = VANTEL_FITTED_PICTURE(paintable);
  return self->width > 0 && self->height > 0 ? self->width / self->height : 0;
}

void initPaintable(GdkPaintableInterface* iface) {
  iface->snapshot = snapshot;
  iface->get_intrinsic_width = intrinsicWidth;
  iface->get_intrinsic_height = intrinsicHeight;
  iface->get_intrinsic_aspect_ratio = intrinsicAspectRatio;
}

}  // namespace

G_DEFINE_FINAL_TYPE_WITH_CODE(VantelFittedPicture, vantel_fitted_picture, G_TYPE_OBJECT,
                              G_IMPLEMENT_INTERFACE(GDK_TYPE_PAINTABLE, initPaintable))

static void vantel_fitted_picture_dispose(GObject* object) {
  g_clear_object(&VANTEL_FITTED_PICTURE(object)->texture);
  G_OBJECT_CLASS(vantel_fitted_picture_parent_class)->dispose(object);
}

static void vantel_fitted_picture_class_init(VantelFittedPictureClass* klass) {
  G_OBJECT_CLASS(klass)->dispose = vantel_fitted_picture_dispose;
}

static void vantel_fitted_picture_init(VantelFittedPicture*) {}

namespace vantel::platform::extension::window {

GdkPaintable* newFittedPicture(double width, double height, ContentFit fit, PictureSource& source) {
  auto* self = VANTEL_FITTED_PICTURE(g_object_new(vantel_fitted_picture_get_type(), nullptr));
  self->source = &source;
  self->fit = fit;
  self->width = width;
  self->height = height;
  return GDK_PAINTABLE(self);
}

void redrawFittedPicture(GdkPaintable* picture) {
  g_clear_object(&VANTEL_FITTED_PICTURE(picture)->texture);
  gdk_paintable_invalidate_contents(picture);
}

}  // namespace vantel::platform::extension::window
