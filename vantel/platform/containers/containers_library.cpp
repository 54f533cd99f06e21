// The table the platform finds in this library.
#include "vantel/platform/containers/containers_library.hpp"

namespace vantel::platform::containers {

void* openZip(const std::uint8_t* bytes, std::size_t size, int& failure);
void closeZip(void* archive);
std::size_t zipEntryCount(void* archive);
const char* zipEntryName(void* archive, std::size_t index);
std::int64_t findZipEntry(void* archive, const char* name);
int readZipEntry(void* archive, std::size_t index, std::size_t limit, Data& contents);
int parseXML(const std::uint8_t* bytes, std::size_t size, const XMLDocument::Limits& limits, XMLElement::Tree& tree,
             std::string& detail);

}  // namespace vantel::platform::containers

extern "C" __attribute__((visibility("default"))) const vantel::platform::containers::Library vantelContainersLibrary{
    vantel::platform::containers::Library::currentVersion,
    vantel::platform::containers::openZip,
    vantel::platform::containers::closeZip,
    vantel::platform::containers::zipEntryCount,
    vantel::platform::containers::zipEntryName,
    vantel::platform::containers::findZipEntry,
    vantel::platform::containers::readZipEntry,
    vantel::platform::containers::parseXML,
};
