#include "vantel/platform/unicode/transliteration.hpp"

#include <memory>
#include <stdexcept>

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::platform::unicode {
namespace {

constexpr std::size_t maximumLength = std::size_t{1} << 28;

// Building the transliterator compiles its rules, which takes milliseconds,
// and an instance must not be used by two threads at once: each thread keeps one.
icu::Transliterator& toLatinASCII() {
  thread_local std::unique_ptr<icu::Transliterator> transliterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> made(
        icu::Transliterator::createInstance("Any-Latin; Latin-ASCII", UTRANS_FORWARD, status));
    if (U_FAILURE(status) || !made) throw std::runtime_error("ICU cannot make the Latin-ASCII transliterator");
    return made;
  }();
  return *transliterator;
}

}  // namespace

std::string latinASCII(std::string_view text) {
  if (isASCII(text)) return std::string(text);
  // ICU counts in 32-bit lengths; callers pass names, far shorter than this.
  if (text.size() > maximumLength) return repairedUTF8(text);
  const std::string valid = repairedUTF8(text);
  icu::UnicodeString units =
      icu::UnicodeString::fromUTF8(icu::StringPiece(valid.data(), static_cast<std::int32_t>(valid.size())));
  toLatinASCII().transliterate(units);
  std::string out;
  units.toUTF8String(out);
  return out;
}

}  // namespace vantel::platform::unicode
