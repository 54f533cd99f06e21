// simdjson, loaded on its first call. Only JSON documents need it, yet
// linked it costs every process about 0.1 ms at start, the command line's
// run on a colour among them. So the platform does not link it. Its parser
// is inline in its header and calls into the library by name only for the
// implementation that suits the processor, whose virtual functions do the
// rest; that call, the error texts and the number parsers that unoptimised
// builds keep land here, and load the library once. The names are C++'s
// mangled ones. Another function the header starts to call leaves the link
// without a definition until it has one here.
#include "vantel/platform/foundation/internal/simdjson_library.hpp"

#include "vantel/platform/foundation/internal/loaded_library.hpp"

namespace {

void* libsimdjson() {
  static void* const library = vantel::platform::loaded::open(VANTEL_LIBSIMDJSON_SONAME);
  return library;
}

}  // namespace

simdjson::internal::atomic_ptr<const simdjson::implementation>& simdjson::get_active_implementation() {
  static auto* const loaded = vantel::platform::loaded::resolve<decltype(simdjson::get_active_implementation)>(
      libsimdjson(), "_ZN8simdjson25get_active_implementationEv");
  return loaded();
}

// Only the on-demand parser calls these, which the platform does not use;
// a parser has loaded the library before any number is read.
double simdjson::internal::from_chars(const char* first) noexcept {
  static auto* const loaded = vantel::platform::loaded::resolve<double(const char*) noexcept>(
      libsimdjson(), "_ZN8simdjson8internal10from_charsEPKc");
  return loaded(first);
}

double simdjson::internal::from_chars(const char* first, const char* end) noexcept {
  static auto* const loaded = vantel::platform::loaded::resolve<double(const char*, const char*) noexcept>(
      libsimdjson(), "_ZN8simdjson8internal10from_charsEPKcS2_");
  return loaded(first, end);
}

const char* vantel::platform::simdjsonErrorMessage(simdjson::error_code error) {
  static const auto* const texts = vantel::platform::loaded::resolve<const simdjson::internal::error_code_info>(
      libsimdjson(), "_ZN8simdjson8internal11error_codesE");
  return texts[static_cast<int>(error)].message;
}
