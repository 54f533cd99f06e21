// The deliverable VantelThumbnail: its principal class.
#include "platform/extension/extension_description.hpp"
#include "thumbnail/thumbnail_provider.hpp"

const platform::extension::ThumbnailExtensionDescription platform::extension::thumbnailExtension{
    "VantelThumbnail", [] { return std::make_unique<vantel::ThumbnailProvider>(); }};
