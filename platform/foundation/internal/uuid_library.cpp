// libuuid, loaded on its first call. Only documents with identifiers need
// it, yet linked it costs every process about 0.08 ms at start, the command
// line's run on a colour among them. So the platform does not link it: the
// identifiers' calls land on these definitions, which load the library once
// and call it. A function the identifiers start to call needs its line
// here; the link fails until it has one.
#include <uuid/uuid.h>

#include "vantel/platform/foundation/internal/loaded_library.hpp"

namespace {

void* libuuid() {
  static void* const library = vantel::platform::loaded::open(VANTEL_LIBUUID_SONAME);
  return library;
}

}  // namespace

extern "C" {

int uuid_parse(const char* in, uuid_t uu) {
  VANTEL_LOADED(libuuid, uuid_parse);
  return loaded(in, uu);
}

void uuid_unparse_upper(const uuid_t uu, char* out) {
  VANTEL_LOADED(libuuid, uuid_unparse_upper);
  loaded(uu, out);
}

}  // extern "C"
