#include "vantel/platform/foundation/internal/private_library.hpp"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <string_view>
#include <vector>

namespace vantel::platform {
namespace {

// The folder $ORIGIN stands for in a loaded object's run path: a shared
// object's own folder, or for the program (whose link map has no name) the
// folder of /proc/self/exe, as the loader expands it.
std::string originOf(const link_map& object) {
  std::string path = object.l_name != nullptr ? object.l_name : "";
  if (path.empty()) {
    char exe[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe);
    if (n <= 0 || n >= PATH_MAX) return {};
    path.assign(exe, static_cast<std::size_t>(n));
  }
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return path.substr(0, slash == 0 ? 1 : slash);
}

// The absolute folders of one loaded object's own run path (DT_RUNPATH, else
// DT_RPATH), $ORIGIN expanded. An empty or relative entry would be the
// working folder and is left out; LD_LIBRARY_PATH and the system's folders,
// which could hold another installation's copy, are never looked at.
void appendRunPath(const link_map* object, std::vector<std::string>& folders) {
  if (object == nullptr || object->l_ld == nullptr) return;
  const char* strings = nullptr;
  const ElfW(Dyn)* runPath = nullptr;
  const ElfW(Dyn)* rPath = nullptr;
  for (const ElfW(Dyn)* entry = object->l_ld; entry->d_tag != DT_NULL; ++entry) {
    if (entry->d_tag == DT_STRTAB) strings = reinterpret_cast<const char*>(entry->d_un.d_ptr);
    if (entry->d_tag == DT_RUNPATH) runPath = entry;
    if (entry->d_tag == DT_RPATH) rPath = entry;
  }
  const ElfW(Dyn)* chosen = runPath != nullptr ? runPath : rPath;
  if (strings == nullptr || chosen == nullptr) return;
  // The loader relocates the table's addresses in place on most systems;
  // where it does not, the address is still an offset from the load base.
  if (reinterpret_cast<ElfW(Addr)>(strings) < object->l_addr) strings += object->l_addr;
  const std::string origin = originOf(*object);
  std::string_view path = strings + chosen->d_un.d_val;
  for (;;) {
    const std::size_t colon = path.find(':');
    std::string folder(path.substr(0, colon));
    for (const std::string_view name : {std::string_view("${ORIGIN}"), std::string_view("$ORIGIN")})
      if (folder.starts_with(name) && !origin.empty()) folder.replace(0, name.size(), origin);
    if (folder.starts_with('/')) folders.push_back(std::move(folder));
    if (colon == std::string_view::npos) break;
    path.remove_prefix(colon + 1);
  }
}

// The folders of the program's own installation. Where this code is in a
// plugin that a host program loads (the KIO thumbnail plugin), the plugin's
// run path comes first: the host's knows nothing of our libraries.
std::vector<std::string> ownLibraryFolders() {
  std::vector<std::string> folders;
  Dl_info self;
  link_map* holder = nullptr;
  if (dladdr1(reinterpret_cast<void*>(&appendRunPath), &self, reinterpret_cast<void**>(&holder), RTLD_DL_LINKMAP) !=
          0 &&
      holder != nullptr && holder->l_name != nullptr && holder->l_name[0] != '\0')
    appendRunPath(holder, folders);
  link_map* program = nullptr;
  if (void* handle = dlopen(nullptr, RTLD_NOW); handle != nullptr && dlinfo(handle, RTLD_DI_LINKMAP, &program) == 0)
    appendRunPath(program, folders);
  return folders;
}

}  // namespace

// Searched here by full path rather than by dlopen's own search: an
// interposed dlopen, as AddressSanitizer's, makes another library the
// caller, whose run path is not the program's; and dlopen's search would go
// on to LD_LIBRARY_PATH and the system's folders.
void* openPrivateLibrary(const char* fileName, const char* what) {
  for (const std::string& folder : ownLibraryFolders()) {
    const std::string path = folder + "/" + fileName;
    if (::access(path.c_str(), F_OK) != 0) continue;
    if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return handle;
    throw LibraryLoadError(std::string("cannot load ") + what + ": " + dlerror());
  }
  throw LibraryLoadError(std::string("cannot load ") + what + ": " + fileName +
                         " is not installed beside this program");
}

}  // namespace vantel::platform
