// ICU, loaded on its first call. Linked, its libraries cost every process
// about a millisecond at start, more than the command line's whole work on
// a colour, while ASCII text (most palettes' names) never reaches ICU. So
// the platform uses ICU's C API alone and links none of it: the calls land
// on these definitions, which load the library once and call it. ICU's
// headers give each function its versioned name (ubrk_open is ubrk_open_72),
// and so do these definitions and the names looked up. A function the
// Unicode text starts to call needs its line here; the link fails until it
// has one.
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>
#include <unicode/utrans.h>

#include "vantel/platform/foundation/internal/loaded_library.hpp"

namespace {

void* icuuc() {
  static void* const library = vantel::platform::loaded::open(VANTEL_LIBICUUC_SONAME);
  return library;
}

// The transforms; it loads the common library along with it.
void* icui18n() {
  static void* const library = vantel::platform::loaded::open(VANTEL_LIBICUI18N_SONAME);
  return library;
}

}  // namespace

extern "C" {

int8_t u_charType(UChar32 c) {
  VANTEL_LOADED(icuuc, u_charType);
  return loaded(c);
}

int32_t u_getIntPropertyValue(UChar32 c, UProperty which) {
  VANTEL_LOADED(icuuc, u_getIntPropertyValue);
  return loaded(c, which);
}

char* u_strToUTF8WithSub(char* dest, int32_t destCapacity, int32_t* pDestLength, const UChar* src, int32_t srcLength,
                         UChar32 subchar, int32_t* pNumSubstitutions, UErrorCode* pErrorCode) {
  VANTEL_LOADED(icuuc, u_strToUTF8WithSub);
  return loaded(dest, destCapacity, pDestLength, src, srcLength, subchar, pNumSubstitutions, pErrorCode);
}

UChar* u_strFromUTF8WithSub(UChar* dest, int32_t destCapacity, int32_t* pDestLength, const char* src, int32_t srcLength,
                            UChar32 subchar, int32_t* pNumSubstitutions, UErrorCode* pErrorCode) {
  VANTEL_LOADED(icuuc, u_strFromUTF8WithSub);
  return loaded(dest, destCapacity, pDestLength, src, srcLength, subchar, pNumSubstitutions, pErrorCode);
}

int32_t u_strToUpper(UChar* dest, int32_t destCapacity, const UChar* src, int32_t srcLength, const char* locale,
                     UErrorCode* pErrorCode) {
  VANTEL_LOADED(icuuc, u_strToUpper);
  return loaded(dest, destCapacity, src, srcLength, locale, pErrorCode);
}

int32_t u_strToLower(UChar* dest, int32_t destCapacity, const UChar* src, int32_t srcLength, const char* locale,
                     UErrorCode* pErrorCode) {
  VANTEL_LOADED(icuuc, u_strToLower);
  return loaded(dest, destCapacity, src, srcLength, locale, pErrorCode);
}

UChar32 utf8_prevCharSafeBody(const uint8_t* s, int32_t start, int32_t* pi, UChar32 c, UBool strict) {
  VANTEL_LOADED(icuuc, utf8_prevCharSafeBody);
  return loaded(s, start, pi, c, strict);
}

UText* utext_openUTF8(UText* ut, const char* s, int64_t length, UErrorCode* status) {
  VANTEL_LOADED(icuuc, utext_openUTF8);
  return loaded(ut, s, length, status);
}

UText* utext_close(UText* ut) {
  VANTEL_LOADED(icuuc, utext_close);
  return loaded(ut);
}

UBreakIterator* ubrk_open(UBreakIteratorType type, const char* locale, const UChar* text, int32_t textLength,
                          UErrorCode* status) {
  VANTEL_LOADED(icuuc, ubrk_open);
  return loaded(type, locale, text, textLength, status);
}

void ubrk_close(UBreakIterator* bi) {
  VANTEL_LOADED(icuuc, ubrk_close);
  loaded(bi);
}

void ubrk_setText(UBreakIterator* bi, const UChar* text, int32_t textLength, UErrorCode* status) {
  VANTEL_LOADED(icuuc, ubrk_setText);
  loaded(bi, text, textLength, status);
}

void ubrk_setUText(UBreakIterator* bi, UText* text, UErrorCode* status) {
  VANTEL_LOADED(icuuc, ubrk_setUText);
  loaded(bi, text, status);
}

int32_t ubrk_first(UBreakIterator* bi) {
  VANTEL_LOADED(icuuc, ubrk_first);
  return loaded(bi);
}

int32_t ubrk_next(UBreakIterator* bi) {
  VANTEL_LOADED(icuuc, ubrk_next);
  return loaded(bi);
}

UTransliterator* utrans_openU(const UChar* id, int32_t idLength, UTransDirection dir, const UChar* rules,
                              int32_t rulesLength, UParseError* parseError, UErrorCode* pErrorCode) {
  VANTEL_LOADED(icui18n, utrans_openU);
  return loaded(id, idLength, dir, rules, rulesLength, parseError, pErrorCode);
}

void utrans_close(UTransliterator* trans) {
  VANTEL_LOADED(icui18n, utrans_close);
  loaded(trans);
}

void utrans_transUChars(const UTransliterator* trans, UChar* text, int32_t* textLength, int32_t textCapacity,
                        int32_t start, int32_t* limit, UErrorCode* status) {
  VANTEL_LOADED(icui18n, utrans_transUChars);
  loaded(trans, text, textLength, textCapacity, start, limit, status);
}

}  // extern "C"
