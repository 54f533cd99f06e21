#pragma once

namespace vantel::platform {

/// A look that the named colours take: the light aqua or the dark darkAqua,
/// as an appearance on macOS.
enum class Appearance { aqua, darkAqua };

/// The thread's current drawing appearance: aqua unless a scope says otherwise.
Appearance currentDrawingAppearance();

/// Makes an appearance the thread's current drawing appearance for the
/// scope's lifetime (perform as current drawing appearance). Scopes nest:
/// the previous appearance returns afterwards.
class DrawingAppearanceScope {
 public:
  explicit DrawingAppearanceScope(Appearance appearance);
  ~DrawingAppearanceScope();
  DrawingAppearanceScope(const DrawingAppearanceScope&) = delete;
  DrawingAppearanceScope& operator=(const DrawingAppearanceScope&) = delete;

 private:
  Appearance previous_;
};

}  // namespace vantel::platform
