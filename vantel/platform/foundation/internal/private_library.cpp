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

// The program's own run path (DT_RUNPATH, else DT_RPATH), $ORIGIN expanded:
// the folders of its installation or build tree, and of an installation a
// program built on the installed libraries names. Only absolute entries,
// since an empty or relative one would be the working folder; never
// LD_LIBRARY_PATH nor the system's folders, which could hold another
// installation's copy.
std::vector<std::string> ownLibraryFolders() {
  void* program = dlopen(nullptr, RTLD_NOW);
  link_map* map = nullptr;
  if (program == nullptr || dlinfo(program, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) return {};
  const char* strings = nullptr;
  ElfW(Addr) runPath = 0, rPath = 0;
  bool hasRunPath = false, hasRPath = false;
  for (const ElfW(Dyn)* entry = map->l_ld; entry->d_tag != DT_NULL; ++entry) {
    if (entry->d_tag == DT_STRTAB) strings = reinterpret_cast<const char*>(entry->d_un.d_ptr);
    if (entry->d_tag == DT_RUNPATH) runPath = entry->d_un.d_val, hasRunPath = true;
    if (entry->d_tag == DT_RPATH) rPath = entry->d_un.d_val, hasRPath = true;
  }
  if (strings == nullptr || (!hasRunPath && !hasRPath)) return {};
  // The loader relocates the table's addresses in place on most systems;
  // where it does not, the address is still an offset from the load base.
  if (reinterpret_cast<ElfW(Addr)>(strings) < map->l_addr) strings += map->l_addr;
  std::string_view path = strings + (hasRunPath ? runPath : rPath);
  // The program's folder, as the loader expands $ORIGIN for it (dlinfo's
  // RTLD_DI_ORIGIN fails on a program whose own run path has none).
  std::string origin;
  char exe[PATH_MAX];
  if (const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe); n > 0 && n < PATH_MAX) {
    origin.assign(exe, static_cast<std::size_t>(n));
    origin.erase(origin.rfind('/') == 0 ? 1 : origin.rfind('/'));
  }
  std::vector<std::string> folders;
  while (true) {
    const std::size_t colon = path.find(':');
    std::string folder(path.substr(0, colon));
    for (const std::string_view name : {std::string_view("${ORIGIN}"), std::string_view("$ORIGIN")})
      if (folder.starts_with(name) && !origin.empty()) folder.replace(0, name.size(), origin);
    if (folder.starts_with('/')) folders.push_back(std::move(folder));
    if (colon == std::string_view::npos) break;
    path.remove_prefix(colon + 1);
  }
  return folders;
}

}  // namespace

// Searched here by full path rather than by dlopen's own search: an
// interposed dlopen, as AddressSanitizer's, makes another library the
// caller, whose run path is not the program's; and dlopen's search would
// go on to LD_LIBRARY_PATH and the system's folders.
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
