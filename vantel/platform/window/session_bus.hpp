#pragma once

// GTK asks the session bus while it starts (the desktop portal, the
// accessibility bus) and waits for the answers without a bound, so a bus
// that takes connections and never answers would hang the window before it
// opens. A connection with a bound decides first.
namespace vantel::platform::extension::window {

/// Connects to the session bus once, waiting at most `timeoutMilliseconds`;
/// when it does not answer in that time (or cannot be reached), points the
/// process's session bus address at nothing, so that everything after it
/// fails at once instead of waiting: the window opens without the portal's
/// appearance and without accessibility. Call before GTK starts.
void leaveOutStalledSessionBus(int timeoutMilliseconds);

}  // namespace vantel::platform::extension::window
