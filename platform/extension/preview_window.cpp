#include "vantel/platform/extension/preview_window.hpp"

#include <gtk/gtk.h>

#include "vantel/platform/appkit/internal/image_surface.hpp"

namespace vantel::platform::extension {
namespace {

// The image's pixels as a texture: Cairo's ARGB32 is premultiplied BGRA in
// memory on little-endian machines, premultiplied ARGB on big-endian ones.
GdkTexture* textureOf(const Image& image) {
  cairo_surface_t* surface = image.surface().surface;
  cairo_surface_flush(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  GBytes* bytes = g_bytes_new(cairo_image_surface_get_data(surface),
                              static_cast<gsize>(stride) * static_cast<gsize>(image.pixelHeight()));
  const GdkMemoryFormat format =
      G_BYTE_ORDER == G_LITTLE_ENDIAN ? GDK_MEMORY_B8G8R8A8_PREMULTIPLIED : GDK_MEMORY_A8R8G8B8_PREMULTIPLIED;
  GdkTexture* texture =
      gdk_memory_texture_new(image.pixelWidth(), image.pixelHeight(), format, bytes, static_cast<gsize>(stride));
  g_bytes_unref(bytes);
  return texture;
}

GtkContentFit contentFit(ImageScaling scaling) {
  switch (scaling) {
    case ImageScaling::proportionallyUpOrDown: return GTK_CONTENT_FIT_CONTAIN;
    case ImageScaling::axesIndependently: return GTK_CONTENT_FIT_FILL;
    case ImageScaling::proportionallyDown:
    case ImageScaling::none: return GTK_CONTENT_FIT_SCALE_DOWN;
  }
  return GTK_CONTENT_FIT_CONTAIN;
}

gboolean closeOnKey(GtkEventControllerKey*, guint keyval, guint, GdkModifierType, gpointer window) {
  if (keyval == GDK_KEY_Escape || keyval == GDK_KEY_space) {
    gtk_window_destroy(GTK_WINDOW(window));
    return TRUE;
  }
  return FALSE;
}

}  // namespace

bool displayAvailable() { return gtk_init_check(); }

void showPreviewWindow(const ImageView& view, Size contentSize, const std::string& title) {
  GtkWidget* window = gtk_window_new();
  gtk_window_set_title(GTK_WINDOW(window), title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), static_cast<int>(contentSize.width),
                              static_cast<int>(contentSize.height));

  GtkWidget* picture = gtk_picture_new();
  if (view.image()) {
    GdkTexture* texture = textureOf(*view.image());
    gtk_picture_set_paintable(GTK_PICTURE(picture), GDK_PAINTABLE(texture));
    g_object_unref(texture);
  }
  gtk_picture_set_can_shrink(GTK_PICTURE(picture), TRUE);
  gtk_picture_set_content_fit(GTK_PICTURE(picture), contentFit(view.imageScaling()));
  gtk_window_set_child(GTK_WINDOW(window), picture);

  GtkEventController* keys = gtk_event_controller_key_new();
  g_signal_connect(keys, "key-pressed", G_CALLBACK(closeOnKey), window);
  gtk_widget_add_controller(window, keys);

  bool open = true;
  g_signal_connect_swapped(window, "destroy", G_CALLBACK(+[](bool* flag) { *flag = false; }), &open);
  gtk_window_present(GTK_WINDOW(window));
  while (open) g_main_context_iteration(nullptr, TRUE);
}

}  // namespace vantel::platform::extension
