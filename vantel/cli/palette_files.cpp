#include "vantel/cli/palette_files.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "vantel/cli/failures.hpp"
#include "vantel/cli/input_format.hpp"
#include "vantel/cli/numbers.hpp"
#include "vantel/cli/terminal_text.hpp"
#include "vantel/core/documents/palette_import.hpp"
#include "vantel/platform/foundation/cocoa_error.hpp"
#include "vantel/platform/foundation/file_io.hpp"

namespace vantel::cli {
namespace {

constexpr const char* standardInput = "standard input";

// The extensions the command line knows a format for; `canImport` says which
// of them this build reads.
constexpr std::string_view knownExtensions[] = {
    "color-palette", "ase", "aco", "act",  "clr", "gpl", "kpl", "soc", "swatches",  //
    "pal",           "acb", "txt", "hex",                                           //
    "xml",           "sbz", "css", "scss",                                          //
};

// Standard input whole, as the file readers read files: refused once it holds
// more than the import bound.
platform::Data readStandardInput(std::size_t maximumBytes) {
  platform::Data data;
  std::uint8_t buffer[65536];
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileFailure(standardInput, std::strerror(errno));
    }
    if (n == 0) return data;
    if (static_cast<std::size_t>(n) > maximumBytes - data.size())
      throw FileFailure(standardInput, "more than " + decimal(static_cast<std::int64_t>(maximumBytes >> 20)) +
                                           " MiB, too large to import");
    data.insert(data.end(), buffer, buffer + n);
  }
}

std::string chosenExtension(const platform::Data& data, const std::optional<std::string>& from) {
  if (from) return *from;
  const auto extension = recognisedExtension(data);
  if (!extension)
    throw FileFailure(standardInput, "cannot tell the palette format from the content; name it with --from");
  if (!PaletteFileService::canImport(*extension))
    throw FileFailure(standardInput, "a ." + *extension + " file, which this build cannot read");
  return *extension;
}

}  // namespace

std::string displayName(const std::string& file) { return isStandardStream(file) ? standardInput : file; }

ImportResult importFile(const std::string& file, const std::optional<std::string>& from) {
  const ImportOptions options{.convertLab = true};
  try {
    if (isStandardStream(file)) {
      const platform::Data data = readStandardInput(options.maximumBytes);
      return PaletteFileService::importData(data, chosenExtension(data, from), "stdin", options);
    }
    return PaletteFileService::import(platform::URL::fileURL(file), options);
  } catch (const FileFailure&) {
    throw;
  } catch (const platform::CocoaError& error) {
    if (error.code == platform::CocoaError::fileReadUnsupportedScheme)
      throw FileFailure(displayName(file), "not a supported palette file (use " + readableExtensions() + ")");
    throw FileFailure(displayName(file), error.what());
  } catch (const std::exception& error) {  // the readers' own errors, and decoding errors
    throw FileFailure(displayName(file), error.what());
  }
}

bool forEachPalette(const std::vector<std::string>& files, const std::optional<std::string>& from,
                    const std::function<void(const std::string&, std::size_t, const ImportResult&)>& each) {
  bool allRead = true;
  std::size_t handed = 0;
  for (const std::string& file : files) {
    try {
      const ImportResult result = importFile(file, from);
      each(file, handed++, result);
    } catch (const FileFailure& failure) {
      report(failure);
      allRead = false;
    }
  }
  return allRead;
}

std::string heading(const std::string& file, std::size_t index) {
  return (index == 0 ? "==> " : "\n==> ") + terminalText(displayName(file)) + " <==\n";
}

bool isReadableExtension(std::string_view extension) { return PaletteFileService::canImport(extension); }

std::string readableExtensions() {
  std::string list;
  for (const std::string_view extension : knownExtensions) {
    if (!PaletteFileService::canImport(extension)) continue;
    if (!list.empty()) list += ", ";
    list += ".";
    list += extension;
  }
  return list;
}

}  // namespace vantel::cli
