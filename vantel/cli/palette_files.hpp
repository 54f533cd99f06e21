#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vantel/core/importers/color_stream.hpp"
#include "vantel/core/importers/import_result.hpp"

// Reading palettes for the commands, with failures that name the file.
namespace vantel::cli {

/// "-" names standard input (or output).
inline bool isStandardStream(std::string_view file) { return file == "-"; }

/// The file as messages and headings name it.
std::string displayName(const std::string& file);

/// Imports any supported palette file by its extension. For "-" the bytes
/// come from standard input, read up to the import size bound, and the
/// format is `from` (an extension) or else recognised from the content.
/// With a `stream`, a reader that can hands its colours to it instead of
/// keeping them (`ColorStream`).
ImportResult importFile(const std::string& file, const std::optional<std::string>& from = std::nullopt,
                        ColorStream* stream = nullptr);

/// Imports each file in turn and hands it to `each` with the number of
/// palettes handed before it; a file
/// that cannot be imported (or whose handling throws `FileFailure`) is
/// reported on stderr and the rest still run. False when any failed.
/// `streamFor`, when given, names the stream each file's import may hand
/// its colours to (`importFile`).
bool forEachPalette(const std::vector<std::string>& files, const std::optional<std::string>& from,
                    const std::function<void(const std::string& file, std::size_t index, const ImportResult&)>& each,
                    const std::function<ColorStream*(const std::string& file)>& streamFor = {});

/// The heading of one file's result when a command prints several, as
/// head(1) heads them: "==> NAME <==", after a blank line unless `index` is 0.
std::string heading(const std::string& file, std::size_t index);

/// Whether some reader takes `extension` (any case), for checking `--from`.
bool isReadableExtension(std::string_view extension);

/// The extensions the readers take, as ".ase, .clr, ..." for messages.
std::string readableExtensions();

}  // namespace vantel::cli
