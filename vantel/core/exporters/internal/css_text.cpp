#include "vantel/core/exporters/internal/css_text.hpp"

#include "vantel/core/exporters/internal/comment_text.hpp"
#include "vantel/core/exporters/internal/export_text.hpp"

namespace vantel::ExportText {

std::string cssComment(std::string_view text) {
  static constexpr std::string_view breakers[] = {"*/", "</"};
  return commentText(text, breakers);
}

std::string displayP3Function(const ColorEngine::RGBA& p3) {
  return "color(display-p3 " + number(p3.r) + ' ' + number(p3.g) + ' ' + number(p3.b) + " / " + number(p3.a) + ")";
}

}  // namespace vantel::ExportText
