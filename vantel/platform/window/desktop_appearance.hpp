#pragma once

#include <functional>
#include <optional>

#include <gtk/gtk.h>

namespace vantel::platform::extension::window {

/// Whether the desktop prefers dark windows: the freedesktop appearance
/// setting `color-scheme` read through the desktop portal where it states a
/// preference, else GTK's own (gtk-application-prefer-dark-theme, or a dark
/// theme). Follows changes of either while it lives. GTK must be initialised.
class DesktopAppearance {
 public:
  /// `changed` is called on the main context after the preference may have
  /// changed.
  explicit DesktopAppearance(std::function<void()> changed);
  ~DesktopAppearance();
  DesktopAppearance(const DesktopAppearance&) = delete;
  DesktopAppearance& operator=(const DesktopAppearance&) = delete;

  bool prefersDark() const;

 private:
  static void onSettingChanged(GDBusConnection*, const char*, const char*, const char*, const char*, GVariant*,
                               gpointer);
  static void onGtkSettingChanged(GObject*, GParamSpec*, gpointer);

  std::function<void()> changed_;
  /// The portal's answer; nothing when it has none, or no preference.
  std::optional<bool> portalPrefersDark_;
  GDBusConnection* bus_ = nullptr;
  guint subscription_ = 0;
  GtkSettings* settings_ = nullptr;
};

}  // namespace vantel::platform::extension::window
