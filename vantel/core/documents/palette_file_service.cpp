#include "vantel/core/documents/palette_file_service.hpp"

#include "vantel/core/documents/palette_content_type.hpp"
#include "vantel/core/documents/palette_file.hpp"
#include "vantel/platform/foundation/file_io.hpp"
#include "vantel/platform/foundation/json_reader.hpp"
#include "vantel/platform/foundation/json_writer.hpp"

namespace vantel::PaletteFileService {

const platform::ContentType& contentType() {
  static const platform::ContentType type = vantelPalette();
  return type;
}

Palette load(const platform::URL& url, std::size_t maximumBytes) {
  return decode(platform::readFile(url, maximumBytes));
}

Palette decode(const platform::Data& data) {
  // The parsed text goes before the palette is made, so the two are never
  // held at once.
  PaletteFile file = [&] {
    platform::JSONDecoder decoder;
    return PaletteFile::decode(decoder.parse(data, PaletteFile::readShape()));
  }();
  return std::move(file).toPalette();
}

platform::Data encode(const Palette& palette) {
  platform::JSONEncoder encoder;
  encoder.prettyPrinted = true;
  encoder.sortedKeys = true;
  return encoder.encode(PaletteFile(palette).encode());
}

void save(const Palette& palette, const platform::URL& url) {
  platform::writeFile(encode(palette), url, platform::WriteMode::atomic);
}

}  // namespace vantel::PaletteFileService
