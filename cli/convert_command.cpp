#include <sys/stat.h>

#include <cstdio>

#include "cli/commands.hpp"
#include "cli/failures.hpp"
#include "cli/numbers.hpp"
#include "cli/output_file.hpp"
#include "cli/palette_files.hpp"
#include "cli/palette_writers.hpp"
#include "cli/terminal_text.hpp"
#include "vantel/core/documents/export_format.hpp"
#include "vantel/platform/foundation/url.hpp"

namespace vantel::cli {
namespace {

std::string writerExtensions() {
  std::string list;
  for (const PaletteWriter& writer : paletteWriters())
    list += (list.empty() ? "." : ", .") + std::string(writer.extension);
  return list;
}

std::string writerIDs() {
  std::string list;
  for (const PaletteWriter& writer : paletteWriters()) list += (list.empty() ? "" : ", ") + std::string(writer.id);
  return list;
}

const PaletteWriter& writerWithIDOrFail(const std::string& id) {
  if (const PaletteWriter* writer = writerWithID(id)) return *writer;
  if (ExportFormat::fromRawValue(id)) throw UsageFailure("this build has no writer for the " + id + " export yet");
  throw UsageFailure("unknown --format \"" + id + "\" (" + writerIDs() + ")");
}

// The writer is chosen, and a wrong choice refused, before anything is read.
const PaletteWriter& chosenWriter(const std::string& output, const std::optional<std::string>& format) {
  if (format) return writerWithIDOrFail(*format);
  if (isStandardStream(output)) throw UsageFailure("standard output has no extension: name the format with --format");
  const std::string extension = platform::URL::fileURL(output).pathExtension();
  if (const PaletteWriter* writer = writerForExtension(extension)) return *writer;
  throw UsageFailure("no writer owns " +
                     (extension.empty() ? "files without an extension" : "." + extension + " files") + " (" +
                     writerExtensions() + "); name one with --format");
}

void write(const Palette& palette, const PaletteWriter& writer, const std::string& output, bool force) {
  OutputFile file(output, force);
  writer.write(palette, file.stream());
  file.commit();
  // Status lines go to stderr, so that standard output holds only output.
  if (!file.isStandardOutput())
    std::fprintf(stderr, "%s: %s colors written\n", escapeControls(output).c_str(),
                 decimal(static_cast<std::int64_t>(palette.colors.size())).c_str());
}

bool isFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The name of one export among several in a folder: the input's base name
// with the format's extension.
std::string exportPath(const std::string& folder, const std::string& file, std::string_view extension) {
  const std::string base =
      isStandardStream(file) ? "stdin" : platform::URL::fileURL(file).deletingPathExtension().lastPathComponent();
  return platform::URL::fileURL(folder).appendingPathComponent(base + "." + std::string(extension)).path();
}

}  // namespace

void convert(const Inputs& input, const std::string& output, const std::optional<std::string>& format, bool force) {
  const PaletteWriter& writer = chosenWriter(output, format);
  write(importFile(input.files.at(0), input.from).palette, writer, output, force);
}

void merge(const Inputs& inputs, const std::string& output, const std::optional<std::string>& format,
           bool removeDuplicates, bool force) {
  const PaletteWriter& writer = chosenWriter(output, format);
  Palette merged = importFile(inputs.files.at(0), inputs.from).palette;
  for (std::size_t i = 1; i < inputs.files.size(); ++i)
    merged.merge(importFile(inputs.files[i], inputs.from).palette, removeDuplicates);
  write(merged, writer, output, force);
}

bool exportPalettes(const Inputs& inputs, const std::string& format, const std::optional<std::string>& output,
                    bool force) {
  if (!ExportFormat::fromRawValue(format)) {
    std::string ids;
    for (const auto c : ExportFormat::allCases) ids += (ids.empty() ? "" : ", ") + std::string(ExportFormat(c).id());
    throw UsageFailure("unknown export format \"" + format + "\" (" + ids + ")");
  }
  const PaletteWriter& writer = writerWithIDOrFail(format);
  const bool several = inputs.files.size() > 1;
  const bool toFolder = several && output && !isStandardStream(*output);
  if (toFolder && !isFolder(*output))
    throw UsageFailure("with several files, -o names a folder to write them in, and " + *output + " is none");
  return forEachPalette(inputs.files, inputs.from,
                        [&](const std::string& file, std::size_t index, const ImportResult& result) {
                          if (toFolder)
                            return write(result.palette, writer, exportPath(*output, file, writer.extension), force);
                          if (several) std::fputs(heading(file, index).c_str(), stdout);
                          write(result.palette, writer, output.value_or("-"), force);
                        });
}

}  // namespace vantel::cli
