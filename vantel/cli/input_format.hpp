#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vantel::cli {

/// The extension a file with these bytes would have, told from the
/// signatures that palette formats carry: "ASEF", "8BCB", "GIMP Palette",
/// "JASC-PAL", RIFF's "PAL " form, Paint.NET's header comment, the two
/// colour-list archive headers, a zip's entry names (Krita, Procreate or
/// SwatchBooker), a LibreOffice colour table, a Scribus swatch file's
/// SCRIBUSCOLORS root, a JSON text. Nothing when none matches.
std::optional<std::string> recognisedExtension(std::span<const std::uint8_t> bytes);

}  // namespace vantel::cli
