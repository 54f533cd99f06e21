#pragma once

#include "vantel/platform/drawing/views.hpp"
#include "vantel/platform/quicklook/quick_look.hpp"

namespace vantel {

/// The preview extension's principal class: shows a palette document, or
/// any file that import reads, as a 640 × 480 picture in an image view,
/// which a window can have drawn again at its scale and appearance.
class PreviewProvider : public platform::ViewController, public platform::PreviewingController {
 public:
  static constexpr platform::Size previewSize{640, 480};

  using platform::ViewController::ViewController;

  /// A read error goes to the handler unchanged; bytes that do not decode
  /// or import give the Cocoa error 259 with no details. The view and
  /// preferred size are set only on success, before the handler is called.
  void preparePreviewOfFile(const platform::URL& url, const CompletionHandler& handler) override;
};

}  // namespace vantel
