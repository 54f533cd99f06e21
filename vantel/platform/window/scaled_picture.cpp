#include "vantel/platform/window/scaled_picture.hpp"

#include <cmath>

G_DECLARE_FINAL_TYPE(VantelScaledPicture, vantel_scaled_picture, VANTEL, SCALED_PICTURE, GObject)

struct _VantelScaledPicture {
  GObject parent_instance;
  GdkTexture* texture;
  double width;
  double height;
};

namespace {

void snapshot(GdkPaintable* paintable, GdkSnapshot* snapshot, double width, double height) {
  auto* self = VANTEL_SCALED_PICTURE(paintable);
  if (self->texture != nullptr) gdk_paintable_snapshot(GDK_PAINTABLE(self->texture), snapshot, width, height);
}

int intrinsicWidth(GdkPaintable* paintable) {
  return static_cast<int>(std::lround(VANTEL_SCALED_PICTURE(paintable)->width));
}

int intrinsicHeight(GdkPaintable* paintable) {
  return static_cast<int>(std::lround(VANTEL_SCALED_PICTURE(paintable)->height));
}

double intrinsicAspectRatio(GdkPaintable* paintable) {
  auto* self = VANTEL_SCALED_PICTURE(paintable);
  return self->width > 0 && self->height > 0 ? self->width / self->height : 0;
}

void initPaintable(GdkPaintableInterface* iface) {
  iface->snapshot = snapshot;
  iface->get_intrinsic_width = intrinsicWidth;
  iface->get_intrinsic_height = intrinsicHeight;
  iface->get_intrinsic_aspect_ratio = intrinsicAspectRatio;
}

}  // namespace

G_DEFINE_FINAL_TYPE_WITH_CODE(VantelScaledPicture, vantel_scaled_picture, G_TYPE_OBJECT,
                              G_IMPLEMENT_INTERFACE(GDK_TYPE_PAINTABLE, initPaintable))

static void vantel_scaled_picture_dispose(GObject* object) {
  g_clear_object(&VANTEL_SCALED_PICTURE(object)->texture);
  G_OBJECT_CLASS(vantel_scaled_picture_parent_class)->dispose(object);
}

static void vantel_scaled_picture_class_init(VantelScaledPictureClass* klass) {
  G_OBJECT_CLASS(klass)->dispose = vantel_scaled_picture_dispose;
}

static void vantel_scaled_picture_init(VantelScaledPicture*) {}

namespace vantel::platform::extension::window {

GdkPaintable* newScaledPicture() { return GDK_PAINTABLE(g_object_new(vantel_scaled_picture_get_type(), nullptr)); }

void setScaledPictureTexture(GdkPaintable* picture, GdkTexture* texture, double width, double height) {
  auto* self = VANTEL_SCALED_PICTURE(picture);
  const bool resized = width != self->width || height != self->height;
  g_set_object(&self->texture, texture);
  self->width = width;
  self->height = height;
  if (resized) gdk_paintable_invalidate_size(picture);
  gdk_paintable_invalidate_contents(picture);
}

}  // namespace vantel::platform::extension::window
