#pragma once

// What the definitions of a library's functions share when the platform
// loads that library on the first call instead of linking it: each such
// definition carries the library's own name for the function, so the link
// fails when a function is called that has none.
#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace vantel::platform::loaded {

inline void* open(const char* soname) {
  void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) throw std::runtime_error(std::string("cannot load ") + soname + ": " + dlerror());
  return library;
}

template <typename Function>
Function* resolve(void* library, const char* name) {
  void* address = dlsym(library, name);
  if (address == nullptr) throw std::runtime_error(std::string("no ") + name + " in a library loaded for it");
  return reinterpret_cast<Function*>(address);
}

}  // namespace vantel::platform::loaded

// The name as the library exports it: the argument is expanded first,
// since a header may rename its functions by macro (ICU's ubrk_open is
// ubrk_open_72).
#define VANTEL_EXPORTED_NAME(name) VANTEL_EXPORTED_NAME_TEXT(name)
#define VANTEL_EXPORTED_NAME_TEXT(name) #name

// The function `name` of `library`, looked up on the first call.
#define VANTEL_LOADED(library, name) \
  static auto* const loaded =        \
      ::vantel::platform::loaded::resolve<decltype(::name)>(library(), VANTEL_EXPORTED_NAME(name))
