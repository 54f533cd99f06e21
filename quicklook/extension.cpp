// The deliverable VantelQuickLook: its principal class.
#include "vantel/platform/extension/extension_description.hpp"
#include "quicklook/preview_provider.hpp"

const vantel::platform::extension::PreviewExtensionDescription vantel::platform::extension::previewExtension{
    "VantelQuickLook", [] { return std::make_unique<vantel::PreviewProvider>(); }};
