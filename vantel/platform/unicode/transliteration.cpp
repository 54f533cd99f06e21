#include "vantel/platform/unicode/transliteration.hpp"

#include <algorithm>
#include <climits>
#include <memory>
#include <stdexcept>

#include <unicode/utrans.h>

#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::platform::unicode {
namespace {

constexpr std::size_t maximumLength = std::size_t{1} << 28;

struct TransliteratorClose {
  void operator()(UTransliterator* transliterator) const { utrans_close(transliterator); }
};

// Building the transliterator compiles its rules, which takes milliseconds,
// and an instance must not be used by two threads at once: each thread keeps one.
const UTransliterator* toLatinASCII() {
  thread_local std::unique_ptr<UTransliterator, TransliteratorClose> transliterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UTransliterator, TransliteratorClose> made(
        utrans_openU(u"Any-Latin; Latin-ASCII", -1, UTRANS_FORWARD, nullptr, 0, nullptr, &status));
    if (U_FAILURE(status) || !made) throw std::runtime_error("ICU cannot make the Latin-ASCII transliterator");
    return made;
  }();
  return transliterator.get();
}

}  // namespace

std::string latinASCII(std::string_view text) {
  if (isASCII(text)) return std::string(text);
  // ICU counts in 32-bit lengths; callers pass names, far shorter than this.
  if (text.size() > maximumLength) return repairedUTF8(text);
  // Ill-formed sequences become U+FFFD here, as repairing makes them.
  const std::u16string units = toUTF16(text);
  // Romanised text is mostly longer than the original ("红" gives "hong "):
  // a first guess at the room it takes, and when that is short, the room
  // ICU asks for.
  std::size_t capacity = std::min<std::size_t>(units.size() * 4 + 16, INT32_MAX);
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::u16string transliterated = units;
    transliterated.resize(capacity);
    auto length = static_cast<std::int32_t>(units.size());
    std::int32_t limit = length;
    UErrorCode status = U_ZERO_ERROR;
    utrans_transUChars(toLatinASCII(), transliterated.data(), &length, static_cast<std::int32_t>(capacity), 0, &limit,
                       &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      capacity = static_cast<std::size_t>(length);
      continue;
    }
    if (U_FAILURE(status)) break;
    transliterated.resize(static_cast<std::size_t>(length));
    return fromUTF16(transliterated);
  }
  return {};
}

}  // namespace vantel::platform::unicode
