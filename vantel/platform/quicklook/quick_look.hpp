#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "vantel/platform/foundation/geometry.hpp"
#include "vantel/platform/drawing/graphics_context.hpp"
#include "vantel/platform/foundation/cocoa_error.hpp"
#include "vantel/platform/foundation/url.hpp"

// The preview and thumbnail protocols between a desktop host and a
// deliverable's principal class.
namespace vantel::platform {

/// A host's request for a thumbnail of one file.
struct FileThumbnailRequest {
  URL fileURL;
  Size maximumSize;
  Size minimumSize;
  double scale = 1;
};

/// A thumbnail answer: the size of the context to draw in, and a procedure
/// that draws into the current drawing destination and says whether it drew.
class ThumbnailReply {
 public:
  using DrawingBlock = std::function<bool(GraphicsContext* context)>;

  static std::shared_ptr<ThumbnailReply> replyWithContextSize(Size contextSize, DrawingBlock drawingBlock) {
    return std::shared_ptr<ThumbnailReply>(new ThumbnailReply(contextSize, std::move(drawingBlock)));
  }

  Size contextSize() const { return contextSize_; }
  const DrawingBlock& drawingBlock() const { return drawingBlock_; }

 private:
  ThumbnailReply(Size contextSize, DrawingBlock drawingBlock)
      : contextSize_(contextSize), drawingBlock_(std::move(drawingBlock)) {}
  Size contextSize_;
  DrawingBlock drawingBlock_;
};

/// The base of a thumbnail extension's principal class.
class ThumbnailProviderBase {
 public:
  using CompletionHandler = std::function<void(std::shared_ptr<ThumbnailReply> reply, std::optional<CocoaError> error)>;

  virtual ~ThumbnailProviderBase() = default;
  /// Answers by calling the handler exactly once before returning.
  virtual void provideThumbnail(std::shared_ptr<const FileThumbnailRequest> request,
                                const CompletionHandler& handler) = 0;
};

/// The preview protocol of a preview extension's principal class.
class PreviewingController {
 public:
  using CompletionHandler = std::function<void(std::optional<CocoaError> error)>;

  virtual ~PreviewingController() = default;
  /// Prepares the preview; calls the handler exactly once before returning.
  virtual void preparePreviewOfFile(const URL& url, const CompletionHandler& handler) = 0;
};

}  // namespace vantel::platform
