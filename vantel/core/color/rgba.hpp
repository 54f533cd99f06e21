#pragma once

namespace vantel::ColorEngine {

/// Four components from 0 to 1, `a` being the opacity. It carries no colour
/// space: the components mean whatever space the caller attaches to them.
struct RGBA {
  double r = 0;
  double g = 0;
  double b = 0;
  double a = 0;

  bool operator==(const RGBA&) const = default;
};

}  // namespace vantel::ColorEngine
