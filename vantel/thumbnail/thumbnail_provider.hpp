#pragma once

#include "vantel/platform/quicklook/quick_look.hpp"

namespace vantel {

/// The thumbnail extension's principal class: replies with a procedure that
/// draws the palette picture at the request's maximum size.
class ThumbnailProvider : public platform::ThumbnailProviderBase {
 public:
  /// A read error goes to the handler with no reply. A palette document's
  /// reply procedure decodes and draws when run, and returns false for bytes
  /// that are no palette document. Any other file that import reads is
  /// imported at once, titled by its format when it holds no name: its
  /// reader's refusal is the Cocoa error 259 naming the file, with no reply.
  void provideThumbnail(std::shared_ptr<const platform::FileThumbnailRequest> request,
                        const CompletionHandler& handler) override;
};

}  // namespace vantel
