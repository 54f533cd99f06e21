#include "vantel/cli/palette_writers.hpp"

#include <algorithm>
#include <cstdio>

#include "vantel/cli/failures.hpp"
#include "vantel/cli/palette_files.hpp"
#include "vantel/core/documents/palette_file.hpp"
#include "vantel/core/documents/palette_file_service.hpp"
#include "vantel/platform/foundation/cocoa_error.hpp"
#include "vantel/platform/foundation/file_io.hpp"
#include "vantel/platform/foundation/json_writer.hpp"

namespace vantel::cli {
namespace {

void put(std::string_view text, platform::ByteSink& out) { out.write(text.data(), text.size()); }

// Standard output as a streamed write's destination.
struct StandardOutput final : platform::ByteSink {
  void write(const void* bytes, std::size_t count) override { std::fwrite(bytes, 1, count, stdout); }
};

// The document is made colour by colour; the other writers' bytes come
// whole from the core.
void produce(const Palette& palette, OutputFormat format, platform::ByteSink& out) {
  if (const auto* file = std::get_if<PaletteFileFormat>(&format); file && *file == PaletteFileFormat::colorPalette)
    return writeDocument(palette, out);
  const platform::Data data = PaletteFileService::exportData(palette, format);
  out.write(data.data(), data.size());
}

// Colours are encoded this many at a time: the tree of a chunk is small, and
// the per-chunk work is spread over many colours.
constexpr std::size_t chunkSize = 1024;

std::string extensions() {
  std::string list;
  for (const auto c : PaletteFileFormat::allCases)
    list += (list.empty() ? "." : ", .") + std::string(PaletteFileFormat(c).fileExtension());
  for (const auto c : ExportFormat::allCases) list += ", ." + std::string(ExportFormat(c).fileExtension());
  return list;
}

}  // namespace

std::string formatIDs() {
  std::string list;
  for (const auto c : PaletteFileFormat::allCases)
    list += (list.empty() ? "" : ", ") + std::string(PaletteFileFormat(c).id());
  for (const auto c : ExportFormat::allCases) list += ", " + std::string(ExportFormat(c).id());
  return list;
}

std::string writerExtensions() {
  std::string list;
  for (const auto c : PaletteFileFormat::allCases)
    list += (list.empty() ? "." : ", .") + std::string(PaletteFileFormat(c).fileExtension());
  return list;
}

OutputFormat namedFormat(const std::string& id) {
  if (const auto format = PaletteFileService::outputFormatNamed(id)) return *format;
  throw UsageFailure("unknown --format \"" + id + "\" (" + formatIDs() + ")");
}

OutputFormat formatForOutput(const std::string& output) {
  if (isStandardStream(output)) throw UsageFailure("standard output has no extension: name the format with --format");
  const std::string extension = platform::URL::fileURL(output).pathExtension();
  if (const auto format = PaletteFileService::outputFormat(extension)) return *format;
  throw UsageFailure("no writer owns " +
                     (extension.empty() ? std::string("files without an extension") : "." + extension + " files") +
                     " (" + extensions() + "); name one with --format");
}

std::string extensionOf(OutputFormat format) {
  return std::visit([](auto f) { return std::string(f.fileExtension()); }, format);
}

void writePalette(const Palette& palette, OutputFormat format, const std::string& output, bool force) {
  try {
    if (isStandardStream(output)) {
      StandardOutput out;
      return produce(palette, format, out);
    }
    platform::writeFile(platform::URL::fileURL(output),
                        force ? platform::WriteMode::atomic : platform::WriteMode::atomicWithoutReplacing,
                        [&](platform::ByteSink& out) { produce(palette, format, out); });
  } catch (const platform::CocoaError& error) {
    if (error.code == platform::CocoaError::fileWriteFileExists)
      throw FileFailure(output, "already exists (use --force to replace it)");
    throw FileFailure(displayName(output), error.what());
  } catch (const std::exception& error) {  // a palette the format cannot hold
    throw FileFailure(displayName(output), error.what());
  }
}

void writeDocument(const Palette& palette, platform::ByteSink& out) {
  const platform::JSONEncoder encoder{true, true};
  // The document without its colours, whose empty list the colours then
  // replace. A string cannot hold a raw line break, so the marker is found
  // only where the writer put the member.
  const Palette shell(palette.id, palette.name, {}, palette.createdDate, palette.modifiedDate, palette.isFavorite);
  const platform::Data headData = encoder.encode(PaletteFile(shell).encode());
  const std::string_view head(reinterpret_cast<const char*>(headData.data()), headData.size());
  constexpr std::string_view marker = "\n  \"colors\" : []";
  const std::size_t at = head.find(marker);
  if (palette.colors.empty() || at == std::string_view::npos) {
    const platform::Data whole = PaletteFileService::encode(palette);
    return put({reinterpret_cast<const char*>(whole.data()), whole.size()}, out);
  }
  put(head.substr(0, at + marker.size() - 1), out);
  bool first = true;
  for (std::size_t start = 0; start < palette.colors.size(); start += chunkSize) {
    const auto from = palette.colors.begin() + static_cast<std::ptrdiff_t>(start);
    const auto to = from + static_cast<std::ptrdiff_t>(std::min(chunkSize, palette.colors.size() - start));
    const Palette chunk(palette.id, palette.name, std::vector<PaletteColor>(from, to), palette.createdDate,
                        palette.modifiedDate, palette.isFavorite);
    const platform::JSONValue document = PaletteFile(chunk).encode();
    const auto& members = std::get<platform::JSONValue::Object>(document.storage);
    const auto colors = std::find_if(members.begin(), members.end(), [](const auto& m) { return m.first == "colors"; });
    for (const platform::JSONValue& entry : std::get<platform::JSONValue::Array>(colors->second.storage)) {
      const platform::Data encoded = encoder.encode(entry);
      put(first ? "\n    " : ",\n    ", out);
      first = false;
      // Two levels deeper than the writer put it: inside the document's list.
      std::string_view rest(reinterpret_cast<const char*>(encoded.data()), encoded.size());
      for (std::size_t line = rest.find('\n'); line != std::string_view::npos; line = rest.find('\n')) {
        put(rest.substr(0, line + 1), out);
        put("    ", out);
        rest.remove_prefix(line + 1);
      }
      put(rest, out);
    }
  }
  put("\n  ]", out);
  put(head.substr(at + marker.size()), out);
}

}  // namespace vantel::cli
