#pragma once

#include <functional>
#include <memory>

#include "vantel/platform/drawing/views.hpp"
#include "vantel/platform/quicklook/quick_look.hpp"

// What a deliverable tells its extension entry: its name, how to make its
// principal class and its version (the entries see no core header, so the
// deliverable hands it in). Each deliverable defines exactly one of these.
namespace vantel::platform::extension {

struct ThumbnailExtensionDescription {
  const char* name;
  std::function<std::unique_ptr<ThumbnailProviderBase>()> makePrincipal;
  /// "major.minor.patch", printed by --version.
  const char* version;
};

/// The principal class of a preview extension is a view controller that
/// adopts the previewing protocol.
struct PreviewExtensionDescription {
  const char* name;
  std::function<std::unique_ptr<ViewController>()> makePrincipal;
  /// "major.minor.patch", printed by --version.
  const char* version;
};

extern const ThumbnailExtensionDescription thumbnailExtension;
extern const PreviewExtensionDescription previewExtension;

}  // namespace vantel::platform::extension
