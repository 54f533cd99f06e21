// The deliverable VantelThumbnail: its principal class and version.
#include "vantel/platform/extension/extension_description.hpp"
#include "vantel/thumbnail/thumbnail_provider.hpp"
#include "vantel/core/version.hpp"

const vantel::platform::extension::ThumbnailExtensionDescription vantel::platform::extension::thumbnailExtension{
    "VantelThumbnail", [] { return std::make_unique<vantel::ThumbnailProvider>(); }, vantel::version};
