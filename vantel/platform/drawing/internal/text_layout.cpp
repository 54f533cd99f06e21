#include "vantel/platform/drawing/internal/text_layout.hpp"

#include <atomic>
#include <string>

#include "vantel/platform/foundation/internal/private_library.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::platform::textlayout {
namespace {

std::atomic<bool> drawingFontsOnly{false};
std::atomic<const Library*> loaded{nullptr};

std::string leadingClusters(const char* utf8, std::size_t length, std::size_t count) {
  return unicode::leadingGraphemeClusters(std::string_view(utf8, length), count, static_cast<std::size_t>(-1));
}

}  // namespace

const Library& library() {
  static const Library* const made = [] {
    const Library* found = &privateLibraryTable<Library>("the text layout");
    found->setClusterCutter(leadingClusters);
    if (drawingFontsOnly) found->useDrawingFontsOnly();
    loaded = found;
    return found;
  }();
  return *made;
}

void useDrawingFontsOnly() {
  drawingFontsOnly = true;
  if (const Library* library = loaded.load()) library->useDrawingFontsOnly();
}

}  // namespace vantel::platform::textlayout
