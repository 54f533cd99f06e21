// The deliverable VantelQuickLook: its principal class.
#include "platform/extension/extension_description.hpp"
#include "quicklook/preview_provider.hpp"

const platform::extension::PreviewExtensionDescription platform::extension::previewExtension{
    "VantelQuickLook", [] { return std::make_unique<vantel::PreviewProvider>(); }};
