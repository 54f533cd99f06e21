#include "vantel/cli/palette_files.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "vantel/cli/failures.hpp"
#include "vantel/cli/input_format.hpp"
#include "vantel/cli/numbers.hpp"
#include "vantel/cli/terminal_text.hpp"
#include "vantel/core/documents/palette_import.hpp"
#include "vantel/platform/foundation/cocoa_error.hpp"
#include "vantel/platform/foundation/file_error_text.hpp"
#include "vantel/platform/foundation/file_io.hpp"
#include "vantel/platform/foundation/library_load_error.hpp"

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

namespace {

// A file read without fault may still give less than it seems to hold: said
// on stderr, the command goes on.
void warnOfWhatWasNotRead(const std::string& file, const ImportResult& result) {
  std::string warning;
  if (const std::int64_t past = result.entriesPastDeclaredCount; past > 0)
    warning = decimal(past) + (past == 1 ? " color entry lies" : " color entries lie") +
              " past the blocks the file declares and " + (past == 1 ? "was" : "were") + " not read";
  if (result.importedCount == 0) warning = "no colors in it" + (warning.empty() ? "" : " (" + warning + ")");
  if (!warning.empty())
    std::fprintf(stderr, "vantel: %s: %s\n", terminalText(displayName(file)).c_str(), warning.c_str());
}

ImportResult importOrThrow(const std::string& file, const std::optional<std::string>& from, ColorStream* stream) {
  const ImportOptions options{.convertLab = true, .stream = stream};
  // A folder is one whatever its name: said before its extension is looked at.
  struct stat info {};
  if (!isStandardStream(file) && ::stat(file.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
    throw FileFailure(file, "is a folder");
  if (isStandardStream(file)) {
    const platform::Data data = readStandardInput(options.maximumBytes);
    return PaletteFileService::importData(data, chosenExtension(data, from), "stdin", options);
  }
  return PaletteFileService::import(platform::URL::fileURL(file), options);
}

}  // namespace

ImportResult importFile(const std::string& file, const std::optional<std::string>& from, ColorStream* stream) {
  try {
    ImportResult result = importOrThrow(file, from, stream);
    warnOfWhatWasNotRead(file, result);
    // A colour list's 32-bit opacity is the decimal it was written as, for
    // show and for every file made from it alike. A double's shortest text
    // reads back as the same double, so only those formats change, and
    // most colours share the opacity of the one before.
    if (storesFloat32Opacity(result.sourceFormat)) {
      double last = 1.0;
      double stored = storedOpacity(last, result.sourceFormat);
      for (PaletteColor& color : result.palette.colors) {
        if (color.opacity != last || std::signbit(color.opacity) != std::signbit(last)) {
          last = color.opacity;
          stored = storedOpacity(last, result.sourceFormat);
        }
        color.opacity = stored;
      }
    }
    return result;
  } catch (const FileFailure&) {
    throw;
  } catch (const platform::CocoaError& error) {
    if (error.code == platform::CocoaError::fileReadUnsupportedScheme)
      throw FileFailure(displayName(file), "not a supported palette file (use " + readableExtensions() + ")");
    throw FileFailure(displayName(file), platform::briefReason(error));
  } catch (const platform::LibraryLoadError& error) {  // says nothing of the file
    throw FileFailure(displayName(file), error.what());
  } catch (const std::exception& error) {  // the readers' own errors, and decoding errors
    // As the pictures say it, then the reader's own words.
    std::string detail = error.what();
    if (detail.ends_with('.')) detail.pop_back();
    throw FileFailure(
        displayName(file),
        platform::briefReason(platform::CocoaError(platform::CocoaError::fileReadCorruptFile)) + " (" + detail + ")");
  }
}

bool forEachPalette(const std::vector<std::string>& files, const std::optional<std::string>& from,
                    const std::function<void(const std::string&, std::size_t, const ImportResult&)>& each,
                    const std::function<ColorStream*(const std::string& file)>& streamFor) {
  bool allRead = true;
  std::size_t handed = 0;
  for (const std::string& file : files) {
    try {
      const ImportResult result = importFile(file, from, streamFor ? streamFor(file) : nullptr);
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
