#include <sys/stat.h>

#include <cstdio>

#include "vantel/cli/commands.hpp"
#include "vantel/cli/failures.hpp"
#include "vantel/cli/numbers.hpp"
#include "vantel/cli/palette_files.hpp"
#include "vantel/cli/palette_writers.hpp"
#include "vantel/cli/terminal_text.hpp"
#include "vantel/core/documents/export_format.hpp"
#include "vantel/core/documents/extra_export_format.hpp"
#include "vantel/platform/foundation/url.hpp"

namespace vantel::cli {
namespace {

// The writer is chosen, and a wrong choice refused, before anything is read.
OutputFormat chosenFormat(const std::string& output, const std::optional<std::string>& format) {
  return format ? namedFormat(*format) : formatForOutput(output);
}

void write(const Palette& palette, OutputFormat format, const std::string& output, bool force) {
  writePalette(palette, format, output, force);
  // Status lines go to stderr, so that standard output holds only output.
  if (!isStandardStream(output))
    std::fprintf(stderr, "%s: %s colors written\n", terminalText(output).c_str(),
                 decimal(static_cast<std::int64_t>(palette.colors.size())).c_str());
}

bool isFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The name of one export among several in a folder: the input's base name
// with the format's extension.
std::string exportPath(const std::string& folder, const std::string& file, OutputFormat format) {
  const std::string base =
      isStandardStream(file) ? "stdin" : platform::URL::fileURL(file).deletingPathExtension().lastPathComponent();
  return platform::URL::fileURL(folder).appendingPathComponent(base + "." + extensionOf(format)).path();
}

}  // namespace

void convert(const Inputs& input, const std::string& output, const std::optional<std::string>& format, bool force) {
  const OutputFormat chosen = chosenFormat(output, format);
  write(importFile(input.files.at(0), input.from).palette, chosen, output, force);
}

void merge(const Inputs& inputs, const std::string& output, const std::optional<std::string>& format,
           bool removeDuplicates, bool force) {
  const OutputFormat chosen = chosenFormat(output, format);
  Palette merged = importFile(inputs.files.at(0), inputs.from).palette;
  for (std::size_t i = 1; i < inputs.files.size(); ++i)
    merged.merge(importFile(inputs.files[i], inputs.from).palette, removeDuplicates);
  write(merged, chosen, output, force);
}

bool exportPalettes(const Inputs& inputs, const std::string& id, const std::optional<std::string>& output, bool force) {
  std::optional<OutputFormat> format;
  if (const auto text = ExportFormat::fromRawValue(id)) format = *text;
  if (const auto text = ExtraExportFormat::fromRawValue(id)) format = *text;
  if (!format) {
    std::string ids;
    for (const auto c : ExportFormat::allCases) ids += (ids.empty() ? "" : ", ") + std::string(ExportFormat(c).id());
    for (const auto c : ExtraExportFormat::allCases) ids += ", " + std::string(ExtraExportFormat(c).id());
    throw UsageFailure("unknown export format \"" + id + "\" (" + ids + ")");
  }
  const bool several = inputs.files.size() > 1;
  const bool toFolder = several && output && !isStandardStream(*output);
  if (toFolder && !isFolder(*output))
    throw UsageFailure("with several files, -o names a folder to write them in, and " + *output + " is none");
  return forEachPalette(inputs.files, inputs.from,
                        [&](const std::string& file, std::size_t index, const ImportResult& result) {
                          if (toFolder)
                            return write(result.palette, *format, exportPath(*output, file, *format), force);
                          if (several) std::fputs(heading(file, index).c_str(), stdout);
                          write(result.palette, *format, output.value_or("-"), force);
                        });
}

}  // namespace vantel::cli
