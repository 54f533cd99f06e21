// The preview window, in a library of its own: only a window needs GTK.
// It draws the picture at its surface's scale and in the desktop's
// appearance, and again whenever either changes.
#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <string>

#include <gtk/gtk.h>

#include "vantel/platform/window/desktop_appearance.hpp"
#include "vantel/platform/window/scaled_picture.hpp"
#include "vantel/platform/window/window_library.hpp"

namespace vantel::platform::extension::window {
namespace {

// GTK 4.12 gives surfaces fractional scales; earlier ones the whole scale
// they render at, which the compositor brings to the monitor's own.
#if GTK_CHECK_VERSION(4, 12, 0)
constexpr const char* scaleChangedSignal = "notify::scale";
double scaleOf(GdkSurface* surface) { return gdk_surface_get_scale(surface); }
#else
constexpr const char* scaleChangedSignal = "notify::scale-factor";
double scaleOf(GdkSurface* surface) { return gdk_surface_get_scale_factor(surface); }
#endif

// The picture's pixels as a texture, which holds them until it is freed:
// Cairo's ARGB32 is premultiplied BGRA in memory on little-endian machines,
// premultiplied ARGB on big-endian ones.
GdkTexture* textureOf(const Picture& picture) {
  auto* owner = new std::shared_ptr<const void>(picture.owner);
  GBytes* bytes = g_bytes_new_with_free_func(
      picture.pixels, static_cast<gsize>(picture.stride) * static_cast<gsize>(picture.pixelHeight),
      [](gpointer data) { delete static_cast<std::shared_ptr<const void>*>(data); }, owner);
  const GdkMemoryFormat format =
      G_BYTE_ORDER == G_LITTLE_ENDIAN ? GDK_MEMORY_B8G8R8A8_PREMULTIPLIED : GDK_MEMORY_A8R8G8B8_PREMULTIPLIED;
  GdkTexture* texture = gdk_memory_texture_new(picture.pixelWidth, picture.pixelHeight, format, bytes,
                                               static_cast<gsize>(picture.stride));
  g_bytes_unref(bytes);
  return texture;
}

// The window's own background, behind the picture where its shape is not
// the picture's: the picture's background colour, not the GTK theme's.
std::string backgroundStyle(const Picture& picture) {
  auto byte = [](double component) { return std::to_string(std::lround(std::clamp(component, 0.0, 1.0) * 255)); };
  return "window.vantel-preview { background-color: rgb(" + byte(picture.background[0]) + ", " +
         byte(picture.background[1]) + ", " + byte(picture.background[2]) + "); }";
}

GtkContentFit contentFit(ContentFit fit) {
  switch (fit) {
    case ContentFit::contain: return GTK_CONTENT_FIT_CONTAIN;
    case ContentFit::fill: return GTK_CONTENT_FIT_FILL;
    case ContentFit::scaleDown: return GTK_CONTENT_FIT_SCALE_DOWN;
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

class PreviewWindow {
 public:
  explicit PreviewWindow(const Content& content)
      : content_(content),
        window_(gtk_window_new()),
        paintable_(newScaledPicture()),
        style_(gtk_css_provider_new()),
        appearance_([this] { redraw(); }) {
    gtk_window_set_title(GTK_WINDOW(window_), content.title.c_str());
    gtk_widget_add_css_class(window_, "vantel-preview");
    gtk_style_context_add_provider_for_display(gdk_display_get_default(), GTK_STYLE_PROVIDER(style_),
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    gtk_window_set_default_size(GTK_WINDOW(window_), static_cast<int>(content.width), static_cast<int>(content.height));
    GtkWidget* picture = gtk_picture_new_for_paintable(paintable_);
    gtk_picture_set_can_shrink(GTK_PICTURE(picture), TRUE);
    gtk_picture_set_content_fit(GTK_PICTURE(picture), contentFit(content.fit));
    gtk_window_set_child(GTK_WINDOW(window_), picture);

    GtkEventController* keys = gtk_event_controller_key_new();
    g_signal_connect(keys, "key-pressed", G_CALLBACK(closeOnKey), window_);
    gtk_widget_add_controller(window_, keys);
    g_signal_connect_swapped(window_, "destroy", G_CALLBACK(+[](PreviewWindow* self) { self->open_ = false; }), this);

    // The surface exists once the window is realised: its scale is known
    // before the first frame.
    gtk_widget_realize(window_);
    surface_ = gtk_native_get_surface(GTK_NATIVE(window_));
    g_signal_connect_swapped(surface_, scaleChangedSignal, G_CALLBACK(+[](PreviewWindow* self) { self->redraw(); }),
                             this);
    redraw();
  }

  ~PreviewWindow() {
    if (open_) gtk_window_destroy(GTK_WINDOW(window_));
    gtk_style_context_remove_provider_for_display(gdk_display_get_default(), GTK_STYLE_PROVIDER(style_));
    g_object_unref(style_);
    g_object_unref(paintable_);
  }
  PreviewWindow(const PreviewWindow&) = delete;
  PreviewWindow& operator=(const PreviewWindow&) = delete;

  void run() {
    if (open_) gtk_window_present(GTK_WINDOW(window_));
    while (open_) g_main_context_iteration(nullptr, TRUE);
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  // Draws the picture when the scale or the appearance differs from the
  // one shown. Nothing may throw through GTK's frames: a failure closes
  // the window and comes out of run().
  void redraw() {
    if (!open_ || surface_ == nullptr) return;
    const double scale = scaleOf(surface_);
    const bool dark = appearance_.prefersDark();
    if (shown_ && shown_->scale == scale && shown_->dark == dark) return;
    try {
      const Picture picture = content_.draw(scale, dark);
      GdkTexture* texture = picture.pixels != nullptr ? textureOf(picture) : nullptr;
      setScaledPictureTexture(paintable_, texture, picture.width, picture.height);
      if (texture != nullptr) g_object_unref(texture);
      gtk_css_provider_load_from_data(style_, backgroundStyle(picture).c_str(), -1);
      shown_ = Shown{scale, dark};
    } catch (...) {
      failure_ = std::current_exception();
      gtk_window_destroy(GTK_WINDOW(window_));
    }
  }

  struct Shown {
    double scale;
    bool dark;
  };

  const Content& content_;
  GtkWidget* window_;
  GdkPaintable* paintable_;
  GtkCssProvider* style_;
  GdkSurface* surface_ = nullptr;
  bool open_ = true;
  std::optional<Shown> shown_;
  std::exception_ptr failure_;
  DesktopAppearance appearance_;
};

bool displayAvailable(const char* programName) {
  // The window class (X11) and application id (Wayland) without an
  // application object: GtkApplication wants a dotted id, which would no
  // longer match the desktop entry's name.
  g_set_prgname(programName);
  return gtk_init_check();
}

void show(const Content& content) { PreviewWindow(content).run(); }

}  // namespace
}  // namespace vantel::platform::extension::window

extern "C" __attribute__((visibility("default")))
const vantel::platform::extension::window::Library vantelPreviewWindowLibrary{
    vantel::platform::extension::window::Library::currentVersion, vantel::platform::extension::window::displayAvailable,
    vantel::platform::extension::window::show};
