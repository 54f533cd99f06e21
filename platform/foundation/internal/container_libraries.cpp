// libzip and libxml2, loaded on their first call. Only zip- and XML-based
// palettes need them, yet loading them at start (they bring OpenSSL's
// libcrypto, libbz2 and liblzma along) costs every run of every executable
// more than reading a palette document does. So the platform links neither:
// the zip archive's and the XML document's calls land on these definitions,
// which load the library once and call it. A function those two start to
// call needs its line here; the link fails until it has one.
#include <libxml/parser.h>
#include <zip.h>

#include "vantel/platform/foundation/internal/loaded_library.hpp"

namespace {

void* libzip() {
  static void* const library = vantel::platform::loaded::open(VANTEL_LIBZIP_SONAME);
  return library;
}

void* libxml2() {
  static void* const library = vantel::platform::loaded::open(VANTEL_LIBXML2_SONAME);
  return library;
}

}  // namespace

extern "C" {

void zip_discard(zip_t* archive) {
  VANTEL_LOADED(libzip, zip_discard);
  loaded(archive);
}

void zip_error_fini(zip_error_t* error) {
  VANTEL_LOADED(libzip, zip_error_fini);
  loaded(error);
}

void zip_error_init(zip_error_t* error) {
  VANTEL_LOADED(libzip, zip_error_init);
  loaded(error);
}

int zip_fclose(zip_file_t* file) {
  VANTEL_LOADED(libzip, zip_fclose);
  return loaded(file);
}

zip_file_t* zip_fopen_index(zip_t* archive, zip_uint64_t index, zip_flags_t flags) {
  VANTEL_LOADED(libzip, zip_fopen_index);
  return loaded(archive, index, flags);
}

zip_int64_t zip_fread(zip_file_t* file, void* buffer, zip_uint64_t length) {
  VANTEL_LOADED(libzip, zip_fread);
  return loaded(file, buffer, length);
}

const char* zip_get_name(zip_t* archive, zip_uint64_t index, zip_flags_t flags) {
  VANTEL_LOADED(libzip, zip_get_name);
  return loaded(archive, index, flags);
}

zip_int64_t zip_get_num_entries(zip_t* archive, zip_flags_t flags) {
  VANTEL_LOADED(libzip, zip_get_num_entries);
  return loaded(archive, flags);
}

zip_int64_t zip_name_locate(zip_t* archive, const char* name, zip_flags_t flags) {
  VANTEL_LOADED(libzip, zip_name_locate);
  return loaded(archive, name, flags);
}

zip_t* zip_open_from_source(zip_source_t* source, int flags, zip_error_t* error) {
  VANTEL_LOADED(libzip, zip_open_from_source);
  return loaded(source, flags, error);
}

zip_source_t* zip_source_buffer_create(const void* data, zip_uint64_t length, int freeData, zip_error_t* error) {
  VANTEL_LOADED(libzip, zip_source_buffer_create);
  return loaded(data, length, freeData, error);
}

void zip_source_free(zip_source_t* source) {
  VANTEL_LOADED(libzip, zip_source_free);
  loaded(source);
}

int zip_stat_index(zip_t* archive, zip_uint64_t index, zip_flags_t flags, zip_stat_t* stat) {
  VANTEL_LOADED(libzip, zip_stat_index);
  return loaded(archive, index, flags, stat);
}

void zip_stat_init(zip_stat_t* stat) {
  VANTEL_LOADED(libzip, zip_stat_init);
  loaded(stat);
}

xmlParserCtxtPtr xmlCreatePushParserCtxt(xmlSAXHandlerPtr sax, void* userData, const char* chunk, int size,
                                         const char* filename) {
  VANTEL_LOADED(libxml2, xmlCreatePushParserCtxt);
  return loaded(sax, userData, chunk, size, filename);
}

int xmlCtxtUseOptions(xmlParserCtxtPtr context, int options) {
  VANTEL_LOADED(libxml2, xmlCtxtUseOptions);
  return loaded(context, options);
}

int xmlDictOwns(xmlDictPtr dictionary, const xmlChar* text) {
  VANTEL_LOADED(libxml2, xmlDictOwns);
  return loaded(dictionary, text);
}

void xmlFreeEnumeration(xmlEnumerationPtr enumeration) {
  VANTEL_LOADED(libxml2, xmlFreeEnumeration);
  loaded(enumeration);
}

void xmlFreeParserCtxt(xmlParserCtxtPtr context) {
  VANTEL_LOADED(libxml2, xmlFreeParserCtxt);
  loaded(context);
}

void xmlInitParser() {
  VANTEL_LOADED(libxml2, xmlInitParser);
  loaded();
}

int xmlParseChunk(xmlParserCtxtPtr context, const char* chunk, int size, int terminate) {
  VANTEL_LOADED(libxml2, xmlParseChunk);
  return loaded(context, chunk, size, terminate);
}

void xmlStopParser(xmlParserCtxtPtr context) {
  VANTEL_LOADED(libxml2, xmlStopParser);
  loaded(context);
}

}  // extern "C"
