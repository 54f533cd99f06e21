#pragma once
// Internal to the exporters: not installed.

#include <string>
#include <string_view>

#include "vantel/core/color/rgba.hpp"

namespace vantel::ExportText {

/// Text for a CSS comment: on one line, with no "*/" to end it early and no
/// "</" to end the <style> element or script it may be pasted into.
std::string cssComment(std::string_view text);

/// `color(display-p3 r g b / a)` of components already in Display P3.
std::string displayP3Function(const ColorEngine::RGBA& p3);

}  // namespace vantel::ExportText
