#include "vantel/platform/window/desktop_appearance.hpp"

#include <string_view>

namespace vantel::platform::extension::window {
namespace {

constexpr const char* portalName = "org.freedesktop.portal.Desktop";
constexpr const char* portalPath = "/org/freedesktop/portal/desktop";
constexpr const char* settingsInterface = "org.freedesktop.portal.Settings";
constexpr const char* appearanceNamespace = "org.freedesktop.appearance";
constexpr const char* colorSchemeKey = "color-scheme";
// A running portal answers at once; one that does not start in this time
// leaves the choice to GTK (its later changes still arrive).
constexpr int portalTimeoutMilliseconds = 1000;

// color-scheme: 0 no preference, 1 prefer dark, 2 prefer light.
std::optional<bool> colorSchemePrefersDark(GVariant* value) {
  // Read (the portal's first version) wraps the value in one variant more than ReadOne.
  GVariant* inner = g_variant_ref(value);
  while (g_variant_is_of_type(inner, G_VARIANT_TYPE_VARIANT)) {
    GVariant* unwrapped = g_variant_get_variant(inner);
    g_variant_unref(inner);
    inner = unwrapped;
  }
  std::optional<bool> dark;
  if (g_variant_is_of_type(inner, G_VARIANT_TYPE_UINT32)) {
    const guint32 scheme = g_variant_get_uint32(inner);
    if (scheme == 1 || scheme == 2) dark = scheme == 1;
  }
  g_variant_unref(inner);
  return dark;
}

std::optional<bool> readPortal(GDBusConnection* bus) {
  for (const char* method : {"ReadOne", "Read"}) {
    GError* error = nullptr;
    GVariant* reply =
        g_dbus_connection_call_sync(bus, portalName, portalPath, settingsInterface, method,
                                    g_variant_new("(ss)", appearanceNamespace, colorSchemeKey), G_VARIANT_TYPE("(v)"),
                                    G_DBUS_CALL_FLAGS_NONE, portalTimeoutMilliseconds, nullptr, &error);
    if (reply != nullptr) {
      GVariant* value = nullptr;
      g_variant_get(reply, "(v)", &value);
      const std::optional<bool> dark = colorSchemePrefersDark(value);
      g_variant_unref(value);
      g_variant_unref(reply);
      return dark;
    }
    // Only a portal older than ReadOne is worth asking again.
    const bool olderPortal = g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD);
    g_error_free(error);
    if (!olderPortal) return std::nullopt;
  }
  return std::nullopt;
}

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() &&
         g_ascii_strncasecmp(text.data() + text.size() - end.size(), end.data(), end.size()) == 0;
}

bool gtkPrefersDark(GtkSettings* settings) {
  gboolean preferDark = FALSE;
  gchar* themeName = nullptr;
  g_object_get(settings, "gtk-application-prefer-dark-theme", &preferDark, "gtk-theme-name", &themeName, nullptr);
  // GTK_THEME replaces the theme setting for GTK itself; "Adwaita:dark" names a dark variant.
  const char* forced = g_getenv("GTK_THEME");
  const std::string_view theme = forced != nullptr && *forced != '\0' ? forced : themeName != nullptr ? themeName : "";
  const bool dark = preferDark || endsWith(theme, "-dark") || endsWith(theme, ":dark");
  g_free(themeName);
  return dark;
}

}  // namespace

DesktopAppearance::DesktopAppearance(std::function<void()> changed) : changed_(std::move(changed)) {
  bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (bus_ != nullptr) {
    // Subscribed before the read, so that no change falls between the two.
    subscription_ = g_dbus_connection_signal_subscribe(bus_, portalName, settingsInterface, "SettingChanged",
                                                       portalPath, appearanceNamespace, G_DBUS_SIGNAL_FLAGS_NONE,
                                                       onSettingChanged, this, nullptr);
    portalPrefersDark_ = readPortal(bus_);
  }
  settings_ = gtk_settings_get_default();
  if (settings_ != nullptr) {
    g_signal_connect(settings_, "notify::gtk-application-prefer-dark-theme", G_CALLBACK(onGtkSettingChanged), this);
    g_signal_connect(settings_, "notify::gtk-theme-name", G_CALLBACK(onGtkSettingChanged), this);
  }
}

DesktopAppearance::~DesktopAppearance() {
  if (settings_ != nullptr) g_signal_handlers_disconnect_by_data(settings_, this);
  if (bus_ != nullptr) {
    if (subscription_ != 0) g_dbus_connection_signal_unsubscribe(bus_, subscription_);
    g_object_unref(bus_);
  }
}

bool DesktopAppearance::prefersDark() const {
  if (portalPrefersDark_) return *portalPrefersDark_;
  return settings_ != nullptr && gtkPrefersDark(settings_);
}

void DesktopAppearance::onSettingChanged(GDBusConnection*, const char*, const char*, const char*, const char*,
                                         GVariant* parameters, gpointer self) {
  const char* nameSpace = nullptr;
  const char* key = nullptr;
  GVariant* value = nullptr;
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssv)"))) return;
  g_variant_get(parameters, "(&s&sv)", &nameSpace, &key, &value);
  auto* appearance = static_cast<DesktopAppearance*>(self);
  const bool ours = std::string_view(nameSpace) == appearanceNamespace && std::string_view(key) == colorSchemeKey;
  if (ours) appearance->portalPrefersDark_ = colorSchemePrefersDark(value);
  g_variant_unref(value);
  if (ours) appearance->changed_();
}

void DesktopAppearance::onGtkSettingChanged(GObject*, GParamSpec*, gpointer self) {
  static_cast<DesktopAppearance*>(self)->changed_();
}

}  // namespace vantel::platform::extension::window
