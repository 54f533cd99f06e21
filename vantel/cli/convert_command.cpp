#include <sys/stat.h>

#include <cstdio>
#include <cerrno>
#include <cstring>
#include <map>

#include "vantel/cli/commands.hpp"
#include "vantel/cli/conversion_losses.hpp"
#include "vantel/cli/failures.hpp"
#include "vantel/cli/numbers.hpp"
#include "vantel/cli/palette_files.hpp"
#include "vantel/cli/palette_writers.hpp"
#include "vantel/cli/terminal_text.hpp"
#include "vantel/core/documents/export_format.hpp"
#include "vantel/platform/foundation/same_file.hpp"
#include "vantel/core/documents/extra_export_format.hpp"
#include "vantel/platform/foundation/url.hpp"

namespace vantel::cli {
namespace {

// The writer is chosen, and a wrong choice refused, before anything is read.
OutputFormat chosenFormat(const std::string& output, const std::optional<std::string>& format) {
  return format ? namedFormat(*format) : formatForOutput(output);
}

// Refused before anything is read, so that the input is never replaced by
// what was made of it.
void refuseWritingOverInputs(const std::vector<std::string>& inputs, const std::string& output) {
  if (isStandardStream(output)) return;
  for (const std::string& input : inputs)
    if (!isStandardStream(input) && platform::isSameFile(platform::URL::fileURL(input), platform::URL::fileURL(output)))
      throw FileFailure(output, platform::outputIsInputReason);
}

void write(const Palette& palette, OutputFormat format, const std::string& output, bool force) {
  writePalette(palette, format, output, force);
  // Status lines go to stderr, so that standard output holds only output.
  if (!isStandardStream(output))
    std::fprintf(stderr, "%s: %s colors written\n", terminalText(output).c_str(),
                 decimal(static_cast<std::int64_t>(palette.colors.size())).c_str());
}

// A write that keeps less than was read says so, after its status line.
void writeSayingLosses(const Palette& palette, OutputFormat format, const std::string& output, bool force,
                       Groups groups) {
  write(palette, format, output, force);
  if (const auto losses = lossesOf(palette, format, groups))
    std::fprintf(stderr, "vantel: %s: %s\n",
                 terminalText(isStandardStream(output) ? "standard output" : output).c_str(),
                 terminalText(*losses).c_str());
}

std::string errnoText() { return std::strerror(errno); }

bool isFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// -o names a folder to write into when it is one, or when its name ends in
// a slash (made here when missing); for several files it must be one.
bool namesFolder(const std::optional<std::string>& output, bool several) {
  if (!output || isStandardStream(*output)) return false;
  if (isFolder(*output)) return true;
  if (output->ends_with('/')) {
    if (::mkdir(output->c_str(), 0777) != 0) throw FileFailure(*output, "cannot make the folder: " + errnoText());
    return true;
  }
  if (several)
    throw UsageFailure("with several files, -o names a folder to write them in, and " + *output + " is none");
  return false;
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
  refuseWritingOverInputs(input.files, output);
  const ImportResult result = importFile(input.files.at(0), input.from);
  writeSayingLosses(result.palette, chosen, output, force, groupsOf(result));
}

void merge(const Inputs& inputs, const std::string& output, const std::optional<std::string>& format,
           bool removeDuplicates, bool force) {
  const OutputFormat chosen = chosenFormat(output, format);
  refuseWritingOverInputs(inputs.files, output);
  Palette merged;
  Groups groups;
  for (std::size_t i = 0; i < inputs.files.size(); ++i) {
    ImportResult result = importFile(inputs.files[i], inputs.from);
    groups.count += groupsOf(result).count;
    groups.colors += groupsOf(result).colors;
    if (i == 0)
      merged = std::move(result.palette);
    else
      merged.merge(result.palette, removeDuplicates);
  }
  writeSayingLosses(merged, chosen, output, force, groups);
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
  const bool toFolder = namesFolder(output, several);
  if (!toFolder && output) refuseWritingOverInputs(inputs.files, *output);
  // Inputs of one base name would be written to one file in the folder: the
  // first is written, the later ones refused.
  std::map<std::string, std::string> writtenFrom;
  return forEachPalette(
      inputs.files, inputs.from, [&](const std::string& file, std::size_t index, const ImportResult& result) {
        if (toFolder) {
          const std::string path = exportPath(*output, file, *format);
          if (const auto earlier = writtenFrom.find(path); earlier != writtenFrom.end())
            throw FileFailure(displayName(file), "not exported: " + path + " was written from " +
                                                     displayName(earlier->second) + ", which has the same base name");
          refuseWritingOverInputs(inputs.files, path);
          write(result.palette, *format, path, force);
          writtenFrom.emplace(path, file);
          return;
        }
        if (several) std::fputs(heading(file, index).c_str(), stdout);
        write(result.palette, *format, output.value_or("-"), force);
      });
}

}  // namespace vantel::cli
