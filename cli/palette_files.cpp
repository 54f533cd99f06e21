#include "cli/palette_files.hpp"

#include "cli/failures.hpp"
#include "vantel/core/documents/palette_file_service.hpp"
#include "vantel/core/documents/palette_import.hpp"
#include "vantel/platform/foundation/cocoa_error.hpp"
#include "vantel/platform/foundation/file_io.hpp"

namespace vantel::cli {

ImportResult importFile(const std::string& file) {
  try {
    return PaletteFileService::import(platform::URL::fileURL(file), ImportOptions{.convertLab = true});
  } catch (const platform::CocoaError& error) {
    if (error.code == platform::CocoaError::fileReadUnsupportedScheme)
      throw FileFailure(file, "not a supported palette file (use .color-palette, .ase or .clr)");
    throw FileFailure(file, error.what());
  } catch (const std::exception& error) {  // the readers' own errors, and decoding errors
    throw FileFailure(file, error.what());
  }
}

void savePalette(const Palette& palette, const std::string& file, bool force) {
  const platform::URL url = platform::URL::fileURL(file);
  try {
    if (force)
      PaletteFileService::save(palette, url);
    else
      platform::writeFile(PaletteFileService::encode(palette), url, platform::WriteMode::atomicWithoutReplacing);
  } catch (const platform::CocoaError& error) {
    if (error.code == platform::CocoaError::fileWriteFileExists)
      throw FileFailure(file, "already exists (use --force to replace it)");
    throw FileFailure(file, error.what());
  } catch (const std::exception& error) {
    throw FileFailure(file, error.what());
  }
}

}  // namespace vantel::cli
