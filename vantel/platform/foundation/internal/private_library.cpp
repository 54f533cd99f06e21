#include "vantel/platform/foundation/internal/private_library.hpp"

#include <dlfcn.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace vantel::platform {
namespace {

// The absolute folders of one loaded object's library search path, its run
// path among them with $ORIGIN expanded; a relative or empty entry would be
// the working folder.
void appendSearchPath(void* object, std::vector<std::string>& folders) {
  Dl_serinfo size;
  if (object == nullptr || dlinfo(object, RTLD_DI_SERINFOSIZE, &size) != 0) return;
  std::vector<Dl_serinfo> buffer(size.dls_size / sizeof(Dl_serinfo) + 1);
  Dl_serinfo* info = buffer.data();
  *info = size;
  if (dlinfo(object, RTLD_DI_SERINFO, info) != 0) return;
  for (unsigned i = 0; i < info->dls_cnt; ++i) {
    const char* folder = info->dls_serpath[i].dls_name;
    if (folder != nullptr && folder[0] == '/') folders.emplace_back(folder);
  }
}

// The folders the program's own libraries are searched in. Where this code
// is in a plugin that a host program loads (the KIO thumbnail plugin), the
// plugin's run path comes first: the host's knows nothing of our libraries.
std::vector<std::string> librarySearchPath() {
  std::vector<std::string> folders;
  Dl_info self;
  if (dladdr(reinterpret_cast<void*>(&appendSearchPath), &self) != 0 && self.dli_fname != nullptr) {
    // Only a shared object is found by its name; the program is not.
    if (void* plugin = dlopen(self.dli_fname, RTLD_LAZY | RTLD_NOLOAD)) {
      appendSearchPath(plugin, folders);
      dlclose(plugin);
    }
  }
  appendSearchPath(dlopen(nullptr, RTLD_NOW), folders);
  return folders;
}

}  // namespace

// Searched here by full path rather than by dlopen's own search: an
// interposed dlopen, as AddressSanitizer's, makes another library the
// caller, whose run path is not the program's.
void* openPrivateLibrary(const char* fileName, const char* what) {
  for (const std::string& folder : librarySearchPath()) {
    const std::string path = folder + "/" + fileName;
    if (::access(path.c_str(), F_OK) != 0) continue;
    if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return handle;
    throw std::runtime_error(std::string("cannot load ") + what + ": " + dlerror());
  }
  throw std::runtime_error(std::string("cannot load ") + what + ": " + fileName +
                           " is in none of the program's library folders");
}

}  // namespace vantel::platform
