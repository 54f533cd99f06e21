#pragma once

// The libraries a program loads only when it needs them (the zip and XML
// readers, the text layout, the preview window): modules of ours that link
// their third-party libraries normally and export one table, installed in
// Debian's place for a package's private libraries. Internal to the
// platform layer.

#include <dlfcn.h>

#include <string>

#include "vantel/platform/foundation/library_load_error.hpp"

namespace vantel::platform {

/// The library of that file name, opened with RTLD_NOW | RTLD_LOCAL from a
/// folder of the program's own run path (lib/<triplet>/vantel beside bin
/// when installed, the build tree's own folder; a program built on the
/// installed static libraries gets that installation's folder from the
/// package's link options). Never from the working folder or another
/// installation. Throws LibraryLoadError naming `what` and the reason.
void* openPrivateLibrary(const char* fileName, const char* what);

/// The table a private library exports: `Table` names its file, its symbol
/// and the version this program was built with. Loaded once; throws as
/// `openPrivateLibrary` does, and when the table is missing or of another
/// version.
template <typename Table>
const Table& privateLibraryTable(const char* what) {
  static const Table* const table = [what] {
    void* handle = openPrivateLibrary(Table::fileName, what);
    const auto* found = static_cast<const Table*>(dlsym(handle, Table::symbol));
    if (found == nullptr || found->version != Table::currentVersion)
      throw LibraryLoadError(std::string("cannot load ") + what + ": " + Table::fileName +
                             " is not the one this program was built with");
    return found;
  }();
  return *table;
}

}  // namespace vantel::platform
