#include "vantel/platform/window/session_bus.hpp"

#include <cstdlib>

#include <gio/gio.h>

namespace vantel::platform::extension::window {
namespace {

struct Attempt {
  bool done = false;
  GDBusConnection* connection = nullptr;
};

// An address that no connection can be made to, at once.
constexpr const char* noBusAddress = "unix:path=/nonexistent/vantel-no-session-bus";

}  // namespace

void leaveOutStalledSessionBus(int timeoutMilliseconds) {
  gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  // No address at all: GTK finds none either, and does not wait.
  if (address == nullptr) return;

  // On a context of its own, so that nothing else is dispatched meanwhile.
  GMainContext* context = g_main_context_new();
  g_main_context_push_thread_default(context);
  GCancellable* cancellable = g_cancellable_new();
  Attempt attempt;
  g_dbus_connection_new_for_address(
      address,
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, cancellable,
      [](GObject*, GAsyncResult* result, gpointer data) {
        auto* attempt = static_cast<Attempt*>(data);
        attempt->connection = g_dbus_connection_new_for_address_finish(result, nullptr);
        attempt->done = true;
      },
      &attempt);
  bool timedOut = false;
  GSource* timer = g_timeout_source_new(static_cast<guint>(timeoutMilliseconds));
  g_source_set_callback(
      timer,
      [](gpointer flag) {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &timedOut, nullptr);
  g_source_attach(timer, context);
  while (!attempt.done && !timedOut) g_main_context_iteration(context, TRUE);
  if (!attempt.done) {
    // The cancelled attempt still calls back: wait for it, which is prompt.
    g_cancellable_cancel(cancellable);
    while (!attempt.done) g_main_context_iteration(context, TRUE);
  }
  g_source_destroy(timer);
  g_source_unref(timer);

  if (attempt.connection != nullptr) {
    g_dbus_connection_close_sync(attempt.connection, nullptr, nullptr);
    g_object_unref(attempt.connection);
  } else {
    // Nothing else runs yet: changing the environment is safe here.
    setenv("DBUS_SESSION_BUS_ADDRESS", noBusAddress, 1);
    if (std::getenv("GTK_A11Y") == nullptr) setenv("GTK_A11Y", "none", 1);
  }
  g_object_unref(cancellable);
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
  g_free(address);
}

}  // namespace vantel::platform::extension::window
