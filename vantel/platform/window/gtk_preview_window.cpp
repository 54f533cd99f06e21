// The preview window, in a library of its own: only a window needs GTK.
// It draws the picture at the size it is shown at, at its surface's scale
// and in the desktop's appearance, and again whenever one of them changes;
// Tab turns to a grid of every colour and back.
#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <gtk/gtk.h>

#include "vantel/platform/window/color_grid.hpp"
#include "vantel/platform/window/desktop_appearance.hpp"
#include "vantel/platform/window/fitted_picture.hpp"
#include "vantel/platform/window/session_bus.hpp"
#include "vantel/platform/window/window_library.hpp"

namespace vantel::platform::extension::window {
namespace {

// A session bus answers a local connection at once, a busy machine's within
// a moment; waiting longer would only delay a window that opens without it.
constexpr int sessionBusTimeoutMilliseconds = 1500;
// Longer titles keep their start and their end (the extension) around "…".
constexpr glong titleCharacters = 64;
constexpr glong titleEndCharacters = 24;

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

std::string byte(double component) { return std::to_string(std::lround(std::clamp(component, 0.0, 1.0) * 255)); }

// The window's own colours: the picture's background behind and around it,
// the picture's text colour for the labels of the colour view, whatever
// the GTK theme's are.
std::string windowStyle(const RGBA& background, bool dark) {
  const char* text = dark ? "rgba(255, 255, 255, 0.85)" : "rgba(0, 0, 0, 0.85)";
  return "window.vantel-preview { background-color: rgb(" + byte(background[0]) + ", " + byte(background[1]) + ", " +
         byte(background[2]) +
         "); }\n"
         "window.vantel-preview label { color: " +
         text +
         "; }\n"
         ".vantel-grid-page { padding: 12px 12px 0 12px; }\n"
         ".vantel-heading { font-weight: bold; font-size: 15pt; }\n"
         ".vantel-detail { opacity: 0.75; margin-bottom: 8px; }\n"
         "gridview.vantel-colors { background: none; }\n"
         "gridview.vantel-colors > child { padding: 3px; margin: 2px; border-radius: 5px; }\n"
         "gridview.vantel-colors > child:selected { background-color: #3584e4; }\n"
         "window.vantel-preview label.vantel-notice { color: white; background-color: rgba(0, 0, 0, 0.8);"
         " padding: 8px 18px; border-radius: 18px; margin-bottom: 18px; }\n";
}

// A file name as a title: valid UTF-8, and not longer than a title bar.
std::string windowTitle(const std::string& name) {
  gchar* valid = g_utf8_make_valid(name.c_str(), static_cast<gssize>(name.size()));
  std::string title = valid;
  const glong length = g_utf8_strlen(valid, -1);
  if (length > titleCharacters) {
    const glong startCharacters = titleCharacters - titleEndCharacters - 1;
    const gchar* startEnd = g_utf8_offset_to_pointer(valid, startCharacters);
    const gchar* end = g_utf8_offset_to_pointer(valid, length - titleEndCharacters);
    title = std::string(static_cast<const gchar*>(valid), startEnd) + "…" + end;
  }
  g_free(valid);
  return title;
}

// Escape, Space, q, Ctrl+W and Ctrl+Q close a preview.
bool closesWindow(guint keyval, GdkModifierType state) {
  const bool control = (state & GDK_CONTROL_MASK) != 0;
  const bool other = (state & (GDK_ALT_MASK | GDK_SUPER_MASK)) != 0;
  if (other) return false;
  if (control) return keyval == GDK_KEY_w || keyval == GDK_KEY_W || keyval == GDK_KEY_q || keyval == GDK_KEY_Q;
  return keyval == GDK_KEY_Escape || keyval == GDK_KEY_space || keyval == GDK_KEY_q;
}

// A window and a loop that runs while it is open.
class OpenWindow {
 public:
  OpenWindow() : window_(gtk_window_new()) {
    g_signal_connect_swapped(window_, "destroy", G_CALLBACK(+[](OpenWindow* self) { self->open_ = false; }), this);
  }
  ~OpenWindow() {
    if (open_) gtk_window_destroy(GTK_WINDOW(window_));
  }
  OpenWindow(const OpenWindow&) = delete;
  OpenWindow& operator=(const OpenWindow&) = delete;

  GtkWindow* window() const { return GTK_WINDOW(window_); }
  bool isOpen() const { return open_; }
  void close() {
    if (open_) gtk_window_destroy(GTK_WINDOW(window_));
  }
  void run() {
    if (open_) gtk_window_present(GTK_WINDOW(window_));
    while (open_) g_main_context_iteration(nullptr, TRUE);
  }

 private:
  GtkWidget* window_;
  bool open_ = true;
};

class PreviewWindow : private PictureSource {
 public:
  explicit PreviewWindow(const Content& content)
      : content_(content),
        paintable_(newFittedPicture(content.pictureWidth > 0 ? content.pictureWidth : content.width,
                                    content.pictureHeight > 0 ? content.pictureHeight : content.height, content.fit,
                                    *this)),
        style_(gtk_css_provider_new()),
        appearance_([this] { appearanceChanged(); }) {
    GtkWindow* window = window_.window();
    gtk_window_set_title(window, windowTitle(content.title).c_str());
    gtk_widget_add_css_class(GTK_WIDGET(window), "vantel-preview");
    gtk_style_context_add_provider_for_display(gdk_display_get_default(), GTK_STYLE_PROVIDER(style_),
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    gtk_window_set_default_size(window, static_cast<int>(content.width), static_cast<int>(content.height));

    // The picture widget fills the window; the paintable fits the picture.
    GtkWidget* picture = gtk_picture_new_for_paintable(paintable_);
    gtk_picture_set_can_shrink(GTK_PICTURE(picture), TRUE);
    gtk_picture_set_content_fit(GTK_PICTURE(picture), GTK_CONTENT_FIT_FILL);
    stack_ = gtk_stack_new();
    gtk_stack_add_named(GTK_STACK(stack_), picture, "picture");
    if (content.cells) gtk_widget_set_tooltip_text(picture, "Tab shows every colour; a click on one copies it");
    gtk_window_set_child(window, stack_);

    // Before any widget sees the keys: Tab and Space mean this window's own.
    GtkEventController* keys = gtk_event_controller_key_new();
    gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
    g_signal_connect(keys, "key-pressed",
                     G_CALLBACK(+[](GtkEventControllerKey*, guint keyval, guint, GdkModifierType state, gpointer self) {
                       return static_cast<PreviewWindow*>(self)->keyPressed(keyval, state) ? TRUE : FALSE;
                     }),
                     this);
    gtk_widget_add_controller(GTK_WIDGET(window), keys);

    dark_ = appearance_.prefersDark();
    gtk_css_provider_load_from_data(style_, windowStyle(content_.background(dark_), dark_).c_str(), -1);
    // The surface exists once the window is realised: its scale is known
    // before the first frame.
    gtk_widget_realize(GTK_WIDGET(window));
    surface_ = gtk_native_get_surface(GTK_NATIVE(window));
    g_signal_connect_swapped(surface_, scaleChangedSignal,
                             G_CALLBACK(+[](PreviewWindow* self) { redrawFittedPicture(self->paintable_); }), this);
  }

  ~PreviewWindow() override {
    if (closing_ != 0) g_source_remove(closing_);
    g_signal_handlers_disconnect_by_data(surface_, this);
    window_.close();
    gtk_style_context_remove_provider_for_display(gdk_display_get_default(), GTK_STYLE_PROVIDER(style_));
    g_object_unref(style_);
    g_object_unref(paintable_);
  }
  PreviewWindow(const PreviewWindow&) = delete;
  PreviewWindow& operator=(const PreviewWindow&) = delete;

  void run() {
    window_.run();
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  bool keyPressed(guint keyval, GdkModifierType state) {
    if (closesWindow(keyval, state)) {
      window_.close();
      return true;
    }
    if ((keyval == GDK_KEY_Tab || keyval == GDK_KEY_ISO_Left_Tab) && (state & (GDK_CONTROL_MASK | GDK_ALT_MASK)) == 0) {
      const bool toColors = std::string_view(gtk_stack_get_visible_child_name(GTK_STACK(stack_))) == "picture";
      if (toColors && !makeGrid()) return true;
      gtk_stack_set_visible_child_name(GTK_STACK(stack_), toColors ? "colors" : "picture");
      if (toColors) grid_->focus();
      return true;
    }
    return false;
  }

  // The colour view on first use: the window opens as fast as the picture
  // draws, whatever the number of colours.
  bool makeGrid() {
    if (grid_) return true;
    if (cellsAsked_ || !content_.cells) return false;
    cellsAsked_ = true;
    try {
      cells_ = content_.cells();
    } catch (...) {
      cells_.reset();  // the picture alone, as for content without colours
    }
    if (!cells_) return false;
    grid_ = std::make_unique<ColorGridView>(*cells_);
    gtk_stack_add_named(GTK_STACK(stack_), grid_->widget(), "colors");
    return true;
  }

  void appearanceChanged() {
    const bool dark = appearance_.prefersDark();
    if (dark == dark_) return;
    dark_ = dark;
    gtk_css_provider_load_from_data(style_, windowStyle(content_.background(dark_), dark_).c_str(), -1);
    redrawFittedPicture(paintable_);
  }

  double pictureScale() const override { return surface_ != nullptr ? scaleOf(surface_) : 1; }

  // Called while GTK draws a frame: nothing may throw through it. A failure
  // closes the window once the frame is done and comes out of run().
  GdkTexture* pictureTexture(double width, double height) override {
    if (failure_) return nullptr;
    try {
      const Picture picture = content_.draw(width, height, pictureScale(), dark_);
      return picture.pixels != nullptr ? textureOf(picture) : nullptr;
    } catch (...) {
      failure_ = std::current_exception();
      closing_ = g_idle_add(
          +[](gpointer self) {
            auto* window = static_cast<PreviewWindow*>(self);
            window->closing_ = 0;
            window->window_.close();
            return G_SOURCE_REMOVE;
          },
          this);
      return nullptr;
    }
  }

  const Content& content_;
  OpenWindow window_;
  GdkPaintable* paintable_;
  GtkCssProvider* style_;
  GtkWidget* stack_ = nullptr;
  std::optional<CellGrid> cells_;
  bool cellsAsked_ = false;
  std::unique_ptr<ColorGridView> grid_;
  GdkSurface* surface_ = nullptr;
  bool dark_ = false;
  guint closing_ = 0;
  std::exception_ptr failure_;
  DesktopAppearance appearance_;
};

bool displayAvailable(const char* programName) {
  leaveOutStalledSessionBus(sessionBusTimeoutMilliseconds);
  // The window class (X11) and application id (Wayland) without an
  // application object: GtkApplication wants a dotted id, which would no
  // longer match the desktop entry's name.
  g_set_prgname(programName);
  return gtk_init_check();
}

void show(const Content& content) { PreviewWindow(content).run(); }

void showMessage(const std::string& title, const std::string& heading, const std::string& message) {
  OpenWindow window;
  gtk_window_set_title(window.window(), windowTitle(title).c_str());
  gtk_window_set_default_size(window.window(), 520, -1);
  GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 10);
  gtk_widget_set_margin_top(column, 24);
  gtk_widget_set_margin_bottom(column, 24);
  gtk_widget_set_margin_start(column, 24);
  gtk_widget_set_margin_end(column, 24);
  for (const std::string* text : {&heading, &message}) {
    gchar* valid = g_utf8_make_valid(text->c_str(), static_cast<gssize>(text->size()));
    GtkWidget* label = gtk_label_new(valid);
    g_free(valid);
    gtk_label_set_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_wrap_mode(GTK_LABEL(label), PANGO_WRAP_WORD_CHAR);
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    gtk_label_set_max_width_chars(GTK_LABEL(label), 60);
    if (text == &heading) {
      PangoAttrList* attributes = pango_attr_list_new();
      pango_attr_list_insert(attributes, pango_attr_weight_new(PANGO_WEIGHT_BOLD));
      pango_attr_list_insert(attributes, pango_attr_scale_new(1.2));
      gtk_label_set_attributes(GTK_LABEL(label), attributes);
      pango_attr_list_unref(attributes);
    } else {
      // The reason can be selected with the mouse; without the keyboard's
      // focus it is not all selected when the window opens. Ctrl+C copies it.
      gtk_label_set_selectable(GTK_LABEL(label), TRUE);
      gtk_widget_set_focusable(label, FALSE);
    }
    gtk_box_append(GTK_BOX(column), label);
  }
  gtk_window_set_child(window.window(), column);
  struct Keys {
    OpenWindow& window;
    const std::string& message;
  } keyTarget{window, message};
  GtkEventController* keys = gtk_event_controller_key_new();
  gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
  g_signal_connect(
      keys, "key-pressed",
      G_CALLBACK(+[](GtkEventControllerKey*, guint keyval, guint, GdkModifierType state, gpointer data) -> gboolean {
        auto* target = static_cast<Keys*>(data);
        if ((keyval == GDK_KEY_c || keyval == GDK_KEY_C) && (state & GDK_CONTROL_MASK) != 0) {
          gchar* valid = g_utf8_make_valid(target->message.c_str(), static_cast<gssize>(target->message.size()));
          gdk_clipboard_set_text(gtk_widget_get_clipboard(GTK_WIDGET(target->window.window())), valid);
          g_free(valid);
          return TRUE;
        }
        if (!closesWindow(keyval, state)) return FALSE;
        target->window.close();
        return TRUE;
      }),
      &keyTarget);
  gtk_widget_add_controller(GTK_WIDGET(window.window()), keys);
  window.run();
}

}  // namespace
}  // namespace vantel::platform::extension::window

extern "C" __attribute__((visibility("default")))
const vantel::platform::extension::window::Library vantelPreviewWindowLibrary{
    vantel::platform::extension::window::Library::currentVersion, vantel::platform::extension::window::displayAvailable,
    vantel::platform::extension::window::show, vantel::platform::extension::window::showMessage};
