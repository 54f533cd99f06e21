// libzip's side of the zip archive: the platform has checked the end
// records before an archive gets here.
#include <zip.h>

#include <algorithm>
#include <memory>

#include "vantel/platform/foundation/zip_archive.hpp"
#include "vantel/platform/zip/zip_library.hpp"

namespace vantel::platform::zip {
namespace {

struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

zip_t* archiveOf(void* archive) { return static_cast<zip_t*>(archive); }

}  // namespace

void* open(const std::uint8_t* bytes, std::size_t size, int& failure) {
  failure = ZipError::notAnArchive;
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes, size, 0, &error);
  if (source == nullptr) {
    zip_error_fini(&error);
    return nullptr;
  }
  zip_t* handle = zip_open_from_source(source, ZIP_RDONLY, &error);
  zip_error_fini(&error);
  if (handle == nullptr) {
    zip_source_free(source);
    return nullptr;
  }
  if (zip_get_num_entries(handle, 0) < 0) {
    zip_discard(handle);
    failure = ZipError::tooManyEntries;
    return nullptr;
  }
  failure = ok;
  return handle;
}

void close(void* archive) { zip_discard(archiveOf(archive)); }

std::size_t entryCount(void* archive) {
  return static_cast<std::size_t>(std::max<zip_int64_t>(zip_get_num_entries(archiveOf(archive), 0), 0));
}

const char* entryName(void* archive, std::size_t index) {
  return zip_get_name(archiveOf(archive), index, ZIP_FL_ENC_RAW);
}

std::int64_t find(void* archive, const char* name) { return zip_name_locate(archiveOf(archive), name, 0); }

int read(void* archive, std::size_t index, std::size_t limit, Data& contents) {
  zip_t* handle = archiveOf(archive);
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(handle, index, 0, &stat) != 0) return ZipError::unreadableEntry;
  // Only the two methods the formats use: other decoders (bzip2, xz) would
  // take memory that the entry's own header asks for.
  const bool stored = (stat.valid & ZIP_STAT_COMP_METHOD) && stat.comp_method == ZIP_CM_STORE;
  const bool deflated = (stat.valid & ZIP_STAT_COMP_METHOD) && stat.comp_method == ZIP_CM_DEFLATE;
  const bool encrypted = !(stat.valid & ZIP_STAT_ENCRYPTION_METHOD) || stat.encryption_method != ZIP_EM_NONE;
  if ((!stored && !deflated) || encrypted) return ZipError::unreadableEntry;

  const std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(handle, index, 0));
  if (!file) return ZipError::unreadableEntry;
  // The declared size is only a hint for the one allocation an honest entry
  // needs: a lie costs at most `limit` bytes of address space, never touched.
  if (stat.valid & ZIP_STAT_SIZE) contents.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(stat.size, limit)));
  std::uint8_t chunk[1 << 16];
  for (;;) {
    // At most one byte beyond the limit is ever inflated.
    const std::size_t room = limit - contents.size();
    const std::size_t wanted = room < sizeof chunk ? room + 1 : sizeof chunk;
    const zip_int64_t got = zip_fread(file.get(), chunk, wanted);
    if (got < 0) return ZipError::unreadableEntry;
    if (got == 0) break;
    if (static_cast<std::size_t>(got) > room) return ZipError::entryTooLarge;
    contents.insert(contents.end(), chunk, chunk + got);
  }
  return ok;
}

}  // namespace vantel::platform::zip

extern "C" __attribute__((visibility("default"))) const vantel::platform::zip::Library vantelZipLibrary{
    vantel::platform::zip::Library::currentVersion,
    vantel::platform::zip::open,
    vantel::platform::zip::close,
    vantel::platform::zip::entryCount,
    vantel::platform::zip::entryName,
    vantel::platform::zip::find,
    vantel::platform::zip::read,
};
