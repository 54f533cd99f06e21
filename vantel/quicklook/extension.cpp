// The deliverable VantelQuickLook: its principal class and version.
#include "vantel/platform/extension/extension_description.hpp"
#include "vantel/quicklook/preview_provider.hpp"
#include "vantel/core/version.hpp"

const vantel::platform::extension::PreviewExtensionDescription vantel::platform::extension::previewExtension{
    "VantelQuickLook", [] { return std::make_unique<vantel::PreviewProvider>(); }, vantel::version};
