#include "vantel/platform/foundation/internal/private_library.hpp"

#include <dlfcn.h>
#include <unistd.h>

#include <stdexcept>
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace vantel::platform {
namespace {

// The folders that the executable's own libraries are searched in, its run
// path among them with $ORIGIN expanded.
std::vector<std::string> librarySearchPath() {
  void* program = dlopen(nullptr, RTLD_NOW);
  Dl_serinfo size;
  if (program == nullptr || dlinfo(program, RTLD_DI_SERINFOSIZE, &size) != 0) return {};
  std::vector<Dl_serinfo> buffer(size.dls_size / sizeof(Dl_serinfo) + 1);
  Dl_serinfo* info = buffer.data();
  *info = size;
  if (dlinfo(program, RTLD_DI_SERINFO, info) != 0) return {};
  std::vector<std::string> folders;
  for (unsigned i = 0; i < info->dls_cnt; ++i) folders.emplace_back(info->dls_serpath[i].dls_name);
  return folders;
}

}  // namespace

// dlopen looks in the executable's run path unless an interposed dlopen
// makes another library the caller, as AddressSanitizer's does: then the
// run path is searched here. A program of someone else's, linked with the
// installed static libraries, has no run path to them: the folders they
// are installed in (this build's prefix, the Debian package's) come last.
void* openPrivateLibrary(const char* fileName, const char* what) {
  if (void* handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL)) return handle;
  const std::string notFound = dlerror();
  std::vector<std::string> folders = librarySearchPath();
  for (std::string_view installed = VANTEL_PRIVATE_LIBRARY_DIRS; !installed.empty();) {
    const std::size_t colon = std::min(installed.find(':'), installed.size());
    folders.emplace_back(installed.substr(0, colon));
    installed.remove_prefix(std::min(colon + 1, installed.size()));
  }
  for (const std::string& folder : folders) {
    const std::string path = folder + "/" + fileName;
    if (::access(path.c_str(), F_OK) != 0) continue;
    if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return handle;
    throw std::runtime_error(std::string("cannot load ") + what + ": " + dlerror());
  }
  throw std::runtime_error(std::string("cannot load ") + what + ": " + notFound);
}

}  // namespace vantel::platform
