#pragma once

#include <functional>
#include <memory>

#include "vantel/platform/appkit/views.hpp"
#include "vantel/platform/quicklook/quick_look.hpp"

// What a deliverable tells its extension entry: its name and how to make its
// principal class. Each deliverable defines exactly one of these.
namespace vantel::platform::extension {

struct ThumbnailExtensionDescription {
  const char* name;
  std::function<std::unique_ptr<ThumbnailProviderBase>()> makePrincipal;
};

/// The principal class of a preview extension is a view controller that
/// adopts the previewing protocol.
struct PreviewExtensionDescription {
  const char* name;
  std::function<std::unique_ptr<ViewController>()> makePrincipal;
};

extern const ThumbnailExtensionDescription thumbnailExtension;
extern const PreviewExtensionDescription previewExtension;

}  // namespace vantel::platform::extension
