// The deliverable VantelThumbnail: its principal class.
#include "vantel/platform/extension/extension_description.hpp"
#include "thumbnail/thumbnail_provider.hpp"

const vantel::platform::extension::ThumbnailExtensionDescription vantel::platform::extension::thumbnailExtension{
    "VantelThumbnail", [] { return std::make_unique<vantel::ThumbnailProvider>(); }};
